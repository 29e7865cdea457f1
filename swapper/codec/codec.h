// SwpFile block codec.
//
// An SwpFile is a plain sequence of blocks, each a 16-bit little-endian header followed by its
// payload. Header bit 15 set: the payload is the raw block. Bit 15 clear: the payload is a packed
// stream. Bits 0-14: payload length. Files are cut into blocks of SwpBlockSize bytes; only the last
// block may be shorter. Each block is coded on its own.
//
// A packed stream is a series of groups: a 16-bit little-endian control word, then up to 16 items,
// bit 0 of the control word describing the first. A clear bit is a literal byte; a set bit is a
// 16-bit little-endian copy word, bits 0-11 the distance back into the output (1..4095) and bits
// 12-15 the length minus 3 (lengths 3..18). The stream ends where the payload ends.
//
// These functions are pure: they read nothing but their arguments, keep no state between calls,
// allocate nothing (their tables live on the stack, under 50 KB), call no platform service, and
// never read outside the input nor write outside the output (bounds are checked against the
// given length and capacity). Input and output must not overlap. Output bytes past the result
// are unspecified: the functions may use the whole output buffer.
#pragma once

#include <cstdint>

// Bytes in one block of an SwpFile: every block holds this many raw bytes except perhaps the last.
inline constexpr std::uint32_t SwpBlockSize = 8096;

// Longest payload a block header can describe, and the most a reader accepts.
inline constexpr std::uint32_t SwpMaxPayload = SwpBlockSize;

// Header bit that marks a block stored raw.
inline constexpr std::uint16_t SwpStoredFlag = 0x8000;

// CompressBlockSlow() :
//  Packs `n` bytes of `src` into `out` by an exhaustive search of the last 4095 bytes for the
//  longest match (up to 18 bytes). The search scans from the far end, keeps a match only if it
//  is strictly longer (so the farthest of equal matches wins) and jumps past each candidate's
//  match. `capacity` is the room in `out` and `n` the block's length: SwpBlockSize and
//  1..SwpBlockSize in an SwpFile writer (longer blocks are packed by the same rules).
//  Returns the number of bytes of packed stream written into `out`, or exactly `n` when the
//  stream would not fit in `capacity` (then the contents of `out` are to be ignored). The test
//  "fits" is made before every item: an item may start only below capacity - 1.
//  A result >= n means packing does not pay: store the block raw.
//  n == 0 gives 2 (a lone zero control word) when capacity >= 2.
//  Never fails, never writes outside out[0..capacity-1], never reads outside src[0..n-1].
std::int32_t CompressBlockSlow(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n);

// CompressBlockFast() :
//  Same contract as CompressBlockSlow(), and the same stream format, but one hash-table probe per
//  position finds the match (distances 4..4095 only). Its 4096-entry table lives on the stack for
//  this call and starts cleared, so the output depends on the input alone.
std::int32_t CompressBlockFast(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                               std::uint32_t n);

// ExpandBlock() :
//  Expands the packed stream `src` of `length` bytes into `out`, which has room for `capacity`
//  bytes (SwpBlockSize in an SwpFile reader).
//  Returns the number of bytes produced, or 0 when the stream is damaged:
//   - the output is full while stream bytes remain;
//   - a copy reaches before the start of the output (distance larger than the bytes produced), or
//     has distance 0;
//   - a copy would run past `capacity`;
//   - a control word or copy word is cut short by the end of the stream.
//  An empty stream, or one holding only control words, also gives 0.
//  Never writes outside out[0..capacity-1], never reads outside src[0..length-1]. After a result
//  of 0 the contents of `out` are unspecified.
std::int32_t ExpandBlock(std::uint8_t* out, std::uint32_t capacity, const std::uint8_t* src,
                         std::uint32_t length);
