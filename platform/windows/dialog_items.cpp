// The calls that work on a dialog's controls by identifier.
#include <cctype>
#include <cstring>
#include <limits>

#include "platform/windows/dialog.h"

namespace plat {

bool SetDlgItemText(Hwnd dialog, int id, const std::string& text) {
    Hwnd item = GetDlgItem(dialog, id);
    return item != nullptr && SetWindowText(item, text);
}

std::string GetDlgItemText(Hwnd dialog, int id) {
    return GetWindowText(GetDlgItem(dialog, id));
}

// With a null buffer or max of 0 or less nothing is written, not even the NUL. With max 5 the text
// "settings" gives "sett" and returns 4; max 1 gives an empty string and 0.
unsigned GetDlgItemText(Hwnd dialog, int id, char* buffer, int max) {
    if (buffer == nullptr || max <= 0) return 0;
    std::string text = GetDlgItemText(dialog, id);
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<unsigned>(n);
}

bool SetDlgItemInt(Hwnd dialog, int id, unsigned value, bool isSigned) {
    // The cast reads the same bits as signed: 4294967295 becomes "-1" with isSigned and
    // "4294967295" without.
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text);
}

unsigned GetDlgItemInt(Hwnd dialog, int id, bool* translated, bool isSigned) {
    // Cleared first so that each early return below reports failure. A caller needs it to tell a
    // typed 0 from text that could not be read.
    if (translated != nullptr) *translated = false;
    Hwnd item = GetDlgItem(dialog, id);
    if (item == nullptr) return 0;
    std::string text = GetWindowText(item);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Catches empty text, blanks alone and a lone sign, which the digit loop would pass over and
    // report as a valid 0.
    if (i == text.size()) return 0;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Tested after each digit, so value is at most 4294967295 before the next multiplication
        // and a long row of digits cannot wrap around 64 bits.
        if (value > std::numeric_limits<unsigned>::max()) return 0;
    }
    if (isSigned) {
        // The negative side reaches one further: "-2147483648" is accepted and "2147483648" is
        // refused. The negation below is done in 64 bits, where that value still fits.
        long long limit = negative ? 2147483648LL : 2147483647LL;
        if (static_cast<long long>(value) > limit) return 0;
        if (translated != nullptr) *translated = true;
        return negative ? static_cast<unsigned>(-static_cast<long long>(value))
                        : static_cast<unsigned>(value);
    }
    if (translated != nullptr) *translated = true;
    return static_cast<unsigned>(value);
}

bool CheckDlgButton(Hwnd dialog, int id, unsigned check) {
    Hwnd item = GetDlgItem(dialog, id);
    if (item == nullptr) return false;
    SendMessage(item, BM_SETCHECK, check, 0);
    return true;
}

unsigned IsDlgButtonChecked(Hwnd dialog, int id) {
    Hwnd item = GetDlgItem(dialog, id);
    if (item == nullptr) return 0;
    return static_cast<unsigned>(SendMessage(item, BM_GETCHECK, 0, 0));
}

// Identifiers without a control are skipped. When `check` lies outside first..last or has no
// control, the buttons that exist are all cleared and the result is false.
bool CheckRadioButton(Hwnd dialog, int first, int last, int check) {
    bool found = false;
    for (int id = first; id <= last; ++id) {
        Hwnd item = GetDlgItem(dialog, id);
        if (item == nullptr) continue;
        SendMessage(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        found = found || id == check;
    }
    return found;
}

Lresult SendDlgItemMessage(Hwnd dialog, int id, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    Hwnd item = GetDlgItem(dialog, id);
    return item != nullptr ? SendMessage(item, msg, wParam, lParam) : 0;
}

}  // namespace plat
