// Math tables: every trigonometric value the renderer needs, computed once at start-up
// and read-only afterwards. Entries are indexed by angle (0..1920), screen column (0..320)
// or height (0..500).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int AngleTableSize = 1921;
constexpr int ScaleTableCount = 501;
constexpr int TextureRowBytes = 640;
constexpr int LastTextureRow = 40320;  // 63 rows of 640 bytes

extern double* TanTable;
extern double* CotTable;
extern double* YStepTable;  // y advance per 64 units of x; positive for angles 0..959
extern double* XStepTable;  // x advance per 64 units of y; positive for 0..479, 1440..1919
extern double* InvCosTable;
extern double* InvSinTable;
extern double* ProjectionTable;  // by screen column: 13312 / cos of the column's offset
// ScaleTables[h][j]: byte offset (row * 640) of the texture row that pixel row j of a
// 64-row texture scaled to h rows shows.
extern int32_t* ScaleTables[ScaleTableCount];
// Bytes allocated for all the tables: 7 * 15368 + 501501 once built.
extern std::size_t LookupTableBytes;

// Allocates and fills all tables; false when memory cannot be had. A second call keeps
// the tables already built.
bool BuildLookupTables();
// Fills the h entries of one scale array; nothing for h <= 0.
void BuildScaleTable(int h, int32_t* table);
