/*
 * Stateless arithmetic in two pairs: a width per column that can be shared out over the columns,
 * and free space that is tested and then spread over rows, with limits to check the results
 * against.
 */
#include "brindlemax/tables/ranges/TableSizes.h"

#include <cmath>
#include <limits>

namespace tables {

bool ColumnWidthInRange(double width) { return width >= 2.99999999 && width <= 8640.00000001; }

// Negated so that NaN counts as too large, as does the infinity SpreadRowHeight gives without body
// rows.
bool SpreadRowHeightTooLarge(double height) { return !(height <= 566.92900001); }

double PerColumnWidth(double target, double border, int32_t columns) {
    return columns > 0 ? (target - border) / columns : 0;
}

std::vector<double> SharedWidths(WidthSharing how, double perColumn, const std::vector<double>& present, double extent,
                                 double border) {
    const double columns = double(present.size());
    std::vector<double> out;
    switch (how) {
    case WidthSharing::kEqual: out.assign(present.size(), perColumn); break;
    case WidthSharing::kProportional: {
        double sum = 0;
        for (double w : present) sum += w;
        if (sum <= 0) break;
        // With 50 per column, present widths 20 and 60 become 25 and 75.
        for (double w : present) out.push_back(perColumn * columns * w / sum);
        break;
    }
    case WidthSharing::kAddDifference: {
        if (present.empty()) break;
        // With 100 per column, three columns, extent 250 and border 10, each column gains 20.
        const double d = (perColumn * columns - extent + border) / columns;
        if (std::abs(d) < 1e-8) break;
        for (double w : present) out.push_back(w + d);
        break;
    }
    }
    return out;
}

bool SpreadsFreeSpace(double space, double largest) { return space > 1e-8 && !(space > largest + 1e-8); }

double SpreadRowHeight(double space, int32_t bodyRows, double present) {
    if (bodyRows <= 0) return std::numeric_limits<double>::infinity();
    return space / bodyRows + present;
}

}  // namespace tables
