// libpng reports errors by longjmp. Every libpng call that can fail runs inside one of the
// small functions below that set the jump point and hold no C++ objects, so a jump never
// skips a destructor; buffers are made by the callers, outside them.
#include "platform/drawing/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/storage/whole_file.h"

namespace plat {
namespace {

struct ErrorSink {
    char message[256] = "";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool Fail(std::string* error, const std::string& path, const char* why) {
    if (error) *error = path + ": " + why;
    return false;
}

// libpng's output: every chunk through the file layer, so that a failed write (a full disk,
// an injected fault) becomes a libpng error.
void WriteChunk(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<File*>(png_get_io_ptr(png));
    errno = 0;
    if (!WriteFile(file, data, length))
        png_error(png, errno != 0 ? std::strerror(errno) : "write failed");
}

void FlushNothing(png_structp) {}

bool WriteImage(png_structp png, png_infop info, File* file, int width, int height,
                png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, file, WriteChunk, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Reads the header and sets the transformations that give 8-bit RGB rows.
bool ReadHeader(png_structp png, png_infop info, std::FILE* file, png_uint_32* width,
                png_uint_32* height, std::size_t* rowBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (colorType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadImage(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgb,
              std::string* error) {
    if (width < 1 || height < 1 || width > kMaxPngSide || height > kMaxPngSide) {
        return Fail(error, path, "picture size out of range");
    }
    if (rgb == nullptr) return Fail(error, path, "no pixels");
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // libpng takes non-const rows but only reads them when writing without transforms.
        rows[y] = const_cast<png_bytep>(rgb + y * stride);
    }
    WholeFile file;
    if (!BeginWholeFile(path, &file, error)) return false;
    ErrorSink sink;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr && WriteImage(png, info, &file.file, width, height, rows.data());
    if (info == nullptr) std::snprintf(sink.message, sizeof sink.message, "out of memory");
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        // Only the new file goes: whatever was at `path` stays as it was.
        AbandonWholeFile(&file);
        return Fail(error, path, sink.message);
    }
    return CommitWholeFile(&file, error);
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgb,
             std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return Fail(error, path, std::strerror(errno));
    ErrorSink sink;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    std::size_t rowBytes = 0;
    bool ok = info != nullptr && ReadHeader(png, info, file, &w, &h, &rowBytes);
    if (info == nullptr) std::snprintf(sink.message, sizeof sink.message, "out of memory");
    std::vector<std::uint8_t> pixels;
    if (ok && rowBytes != static_cast<std::size_t>(w) * 3) {
        ok = false;
        std::snprintf(sink.message, sizeof sink.message, "unexpected row layout");
    }
    if (ok) {
        pixels.resize(rowBytes * h);
        std::vector<png_bytep> rows(h);
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] = pixels.data() + y * rowBytes;
        ok = ReadImage(png, info, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (!ok) return Fail(error, path, sink.message);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    *rgb = std::move(pixels);
    return true;
}

}  // namespace plat
