#pragma once

#include "common/money/text_input_formatters.h"

namespace zantiro {

// Every letter typed comes out upper-cased; the selection stays where the edit left it.
class UpperCaseTextFormatter final : public TextInputFormatter {
public:
    TextEditValue formatEditUpdate(
        const TextEditValue& oldValue, const TextEditValue& newValue) const override;
};

} // namespace zantiro
