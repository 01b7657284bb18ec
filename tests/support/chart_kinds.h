// Test tables name chart kinds by the text the screens show; this turns that
// text back into the kind.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/exchange.h"

inline ChartKind chart_kind_named(std::string_view text) {
    for (ChartKind k : {ChartKind::kRadix, ChartKind::kSolarReturn, ChartKind::kTransit,
                        ChartKind::kProgressed, ChartKind::kDirections})
        if (chart_kind_text(k) == text) return k;
    throw std::invalid_argument("no chart kind is called " + std::string(text));
}
