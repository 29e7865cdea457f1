// Math tables, built once at start-up. Every double is computed in the order written
// below; the casting and the sprites depend on the exact values, signs included.
#include "game/render/tables.h"

#include <cmath>
#include <cstdlib>

// math tables: by angle 0..1920, by screen column 0..320, by height 0..500
double* TanTable = nullptr;
double* CotTable = nullptr;
double* YStepTable = nullptr;
double* XStepTable = nullptr;
double* InvCosTable = nullptr;
double* InvSinTable = nullptr;
double* ProjectionTable = nullptr;
int32_t* ScaleTables[ScaleTableCount] = {};
std::size_t LookupTableBytes = 0;

namespace {

bool tablesBuilt = false;

constexpr double Pi = 3.141592654;  // the game's own value, not the library's
constexpr double Turn = 1920.0;
constexpr double Epsilon = 0.0003272;  // keeps every tangent, sine and cosine off zero
constexpr double Cell = 64.0;
constexpr double Projection = 13312.0;
constexpr std::size_t DoubleTableBytes = AngleTableSize * sizeof(double);

double* AllocateDoubles() {
    void* block = std::malloc(DoubleTableBytes);
    if (block != nullptr) LookupTableBytes += DoubleTableBytes;
    return static_cast<double*>(block);
}

// Table angle of entry k: ((2k) * pi / 1920.0) + epsilon, in that order.
double AngleOf(int k) {
    return static_cast<double>(2 * k) * Pi / Turn + Epsilon;
}

// Angle offset of screen column c from the centre column 160.
double ColumnOffsetOf(int c) {
    return static_cast<double>(2 * c - 320) * Pi / Turn + Epsilon;
}

}  // namespace

bool BuildLookupTables() {
    // Built once; the tables stay until the process ends.
    if (tablesBuilt) return true;

    double** const order[] = {&TanTable,        &CotTable,    &YStepTable, &XStepTable,
                              &ProjectionTable, &InvCosTable, &InvSinTable};
    for (double** table : order) {
        *table = AllocateDoubles();
        if (*table == nullptr) return false;
    }
    for (int h = 0; h < ScaleTableCount; ++h) {
        const std::size_t bytes = 4 * static_cast<std::size_t>(h) + 1;
        ScaleTables[h] = static_cast<int32_t*>(std::malloc(bytes));
        if (ScaleTables[h] == nullptr) return false;
        LookupTableBytes += bytes;
    }

    for (int k = 0; k < AngleTableSize; ++k) {
        const double a = AngleOf(k);
        TanTable[k] = std::tan(a);
        CotTable[k] = 1.0 / TanTable[k];
        // y grows for angles 0..959, x for 0..479 and 1440..1919
        YStepTable[k] = k < 960 ? std::abs(TanTable[k] * Cell) : 0.0 - std::abs(TanTable[k] * Cell);
        XStepTable[k] = (k < 480 || k >= 1440) ? std::abs(CotTable[k] * Cell)
                                               : 0.0 - std::abs(CotTable[k] * Cell);
        InvCosTable[k] = 1.0 / std::cos(a);
        InvSinTable[k] = 1.0 / std::sin(a);
    }
    for (int c = 0; c <= 320; ++c)
        ProjectionTable[c] = Projection / std::cos(ColumnOffsetOf(c));
    for (int h = 1; h < ScaleTableCount; ++h)
        BuildScaleTable(h, ScaleTables[h]);
    tablesBuilt = true;
    return true;
}

void BuildScaleTable(int h, int32_t* table) {
    if (h <= 0) return;
    const double ratio = 64.0 / h;
    // The row is accumulated by repeated addition; its rounding is part of the picture.
    double acc = 0.0;
    for (int j = 0; j < h; ++j) {
        int32_t v = static_cast<int32_t>(acc + 0.5) * TextureRowBytes;
        if (v > LastTextureRow) v = LastTextureRow;
        table[j] = v;
        acc = acc + ratio;
    }
}
