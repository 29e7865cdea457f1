#include "platform/windows/msgbox.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/core/testing.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/detail.h"
#include "platform/windows/window.h"

namespace plat {

namespace {

struct Button {
    const char* name;
    const char* label;
    int result;
};

const Button Ok{"ok", "OK", IDOK};
const Button Cancel{"cancel", "Cancel", IDCANCEL};
const Button Yes{"yes", "Yes", IDYES};
const Button No{"no", "No", IDNO};

std::vector<Button> ButtonsOf(std::uint32_t type, const char** set) {
    switch (type & 0xF) {
        case MB_OKCANCEL:
            *set = "okcancel";
            return {Ok, Cancel};
        case MB_YESNOCANCEL:
            *set = "yesnocancel";
            return {Yes, No, Cancel};
        case MB_YESNO:
            *set = "yesno";
            return {Yes, No};
        default:
            *set = "ok";
            return {Ok};
    }
}

const char* IconOf(std::uint32_t type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return "error";
        case MB_ICONQUESTION:
            return "question";
        case MB_ICONWARNING:
            return "warning";
        case MB_ICONINFORMATION:
            return "information";
        default:
            return nullptr;
    }
}

std::size_t DefaultButton(std::uint32_t type, std::size_t count) {
    std::size_t index = 0;
    if ((type & 0xF00) == MB_DEFBUTTON2) index = 1;
    if ((type & 0xF00) == MB_DEFBUTTON3) index = 2;
    return std::min(index, count - 1);
}

std::mutex& AnswersMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

std::vector<std::string>& Answers() {
    static auto& answers = *new std::vector<std::string>;  // outlives every thread
    return answers;
}

bool TakeAnswer(std::string* answer) {
    std::lock_guard lock(AnswersMutex());
    if (Answers().empty()) return false;
    *answer = Answers().front();
    Answers().erase(Answers().begin());
    return true;
}

// ---- the box on screen, for interactive runs

constexpr int ButtonWidth = 64;
constexpr int ButtonHeight = 20;
constexpr int CaptionHeight = 16;
constexpr int Margin = 10;

struct BoxState {
    std::string caption;
    std::vector<std::string> lines;
    std::vector<Button> buttons;
    const char* icon = nullptr;
    std::size_t focus = 0;
    int result = 0;
    bool done = false;
    int lineHeight = 13;
};

Rect ButtonRect(const BoxState& s, const Rect& client, std::size_t i) {
    int count = static_cast<int>(s.buttons.size());
    int total = count * ButtonWidth + (count - 1) * 8;
    int left = (client.Width() - total) / 2 + static_cast<int>(i) * (ButtonWidth + 8);
    int top = client.bottom - Margin - ButtonHeight;
    return Rect{left, top, left + ButtonWidth, top + ButtonHeight};
}

void Frame(Hdc dc, const Rect& r, Hbrush brush) {
    Rect edges[4] = {{r.left, r.top, r.right, r.top + 1},
                     {r.left, r.bottom - 1, r.right, r.bottom},
                     {r.left, r.top, r.left + 1, r.bottom},
                     {r.right - 1, r.top, r.right, r.bottom}};
    for (const Rect& e : edges)
        FillRect(dc, &e, brush);
}

void PaintBox(Hwnd hwnd, BoxState& s) {
    PaintStruct ps;
    BeginPaint(hwnd, &ps);
    Hdc dc = ps.hdc;
    Rect client;
    GetClientRect(hwnd, &client);
    Hbrush face = CreateSolidBrush(Rgb(218, 218, 170));
    Hbrush title = CreateSolidBrush(Rgb(0, 0, 170));
    FillRect(dc, &client, face);
    Frame(dc, client, static_cast<Hbrush>(GetStockObject(BLACK_BRUSH)));
    Rect bar{1, 1, client.right - 1, CaptionHeight};
    FillRect(dc, &bar, title);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Rgb(255, 255, 255));
    ExtTextOut(dc, 4, 2, 0, nullptr, s.caption);
    SetTextColor(dc, Rgb(0, 0, 0));
    int textLeft = Margin;
    if (s.icon != nullptr) {
        Rect mark{Margin, CaptionHeight + Margin, Margin + 24, CaptionHeight + Margin + 24};
        Hbrush markBrush = CreateSolidBrush(std::string(s.icon) == "error"     ? Rgb(255, 0, 0)
                                            : std::string(s.icon) == "warning" ? Rgb(255, 218, 0)
                                                                               : Rgb(0, 72, 255));
        FillRect(dc, &mark, markBrush);
        Frame(dc, mark, static_cast<Hbrush>(GetStockObject(BLACK_BRUSH)));
        DeleteObject(markBrush);
        const char* glyph = std::string(s.icon) == "question"      ? "?"
                            : std::string(s.icon) == "information" ? "i"
                                                                   : "!";
        ExtTextOut(dc, mark.left + 10, mark.top + 5, 0, nullptr, glyph);
        textLeft += 32;
    }
    int y = CaptionHeight + Margin;
    for (const std::string& line : s.lines) {
        ExtTextOut(dc, textLeft, y, 0, nullptr, line);
        y += s.lineHeight;
    }
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        Rect b = ButtonRect(s, client, i);
        Frame(dc, b, static_cast<Hbrush>(GetStockObject(BLACK_BRUSH)));
        if (i == s.focus) {
            Rect inner{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
            Frame(dc, inner, static_cast<Hbrush>(GetStockObject(BLACK_BRUSH)));
        }
        int w = 0;
        int h = 0;
        GetTextExtent(dc, s.buttons[i].label, &w, &h);
        ExtTextOut(dc, b.left + (ButtonWidth - w) / 2, b.top + (ButtonHeight - h) / 2, 0, nullptr,
                   s.buttons[i].label);
    }
    DeleteObject(face);
    DeleteObject(title);
    EndPaint(hwnd, &ps);
}

void Choose(Hwnd hwnd, BoxState& s, std::size_t i) {
    s.result = s.buttons[i].result;
    s.done = true;
    InvalidateRect(hwnd, nullptr, false);
}

Lresult BoxProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    auto* s = static_cast<BoxState*>(GetWindowUserData(hwnd));
    if (s == nullptr) {
        if (msg == WM_CREATE) {
            auto* cs = reinterpret_cast<CreateStruct*>(lParam);
            SetWindowUserData(hwnd, cs->createParams);
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_PAINT:
            PaintBox(hwnd, *s);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_KEYDOWN:
            switch (static_cast<int>(wParam)) {
                case VK_RETURN:
                case VK_SPACE:
                    Choose(hwnd, *s, s->focus);
                    break;
                case VK_ESCAPE:
                    for (std::size_t i = 0; i < s->buttons.size(); ++i) {
                        if (s->buttons[i].result == IDCANCEL || s->buttons.size() == 1) {
                            Choose(hwnd, *s, i);
                        }
                    }
                    break;
                case VK_LEFT:
                    s->focus = (s->focus + s->buttons.size() - 1) % s->buttons.size();
                    InvalidateRect(hwnd, nullptr, false);
                    break;
                case VK_RIGHT:
                case VK_TAB:
                    s->focus = (s->focus + 1) % s->buttons.size();
                    InvalidateRect(hwnd, nullptr, false);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_LBUTTONDOWN: {
            Rect client;
            GetClientRect(hwnd, &client);
            int x = static_cast<int>(LoWord(static_cast<std::uintptr_t>(lParam)));
            int y = static_cast<int>(HiWord(static_cast<std::uintptr_t>(lParam)));
            for (std::size_t i = 0; i < s->buttons.size(); ++i) {
                Rect b = ButtonRect(*s, client, i);
                if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) Choose(hwnd, *s, i);
            }
            return 0;
        }
        case WM_CLOSE:
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

const char* const BoxClass = "#MessageBox";

int ShowBox(BoxState& state) {
    static std::once_flag once;
    std::call_once(once, [] {
        WndClass wc;
        wc.wndProc = BoxProc;
        wc.className = BoxClass;
        RegisterClass(wc);
    });
    int width = 0;
    int lineHeight = 13;
    for (const std::string& line : state.lines) {
        int w = 0;
        detail::MeasureText(line, &w, &lineHeight);
        width = std::max(width, w);
    }
    int captionWidth = 0;
    detail::MeasureText(state.caption, &captionWidth, nullptr);
    state.lineHeight = lineHeight;
    int iconSpace = state.icon != nullptr ? 32 : 0;
    int boxWidth =
        std::max({width + iconSpace + 2 * Margin, captionWidth + 16,
                  static_cast<int>(state.buttons.size()) * (ButtonWidth + 8) + 2 * Margin});
    int textHeight =
        std::max(static_cast<int>(state.lines.size()) * lineHeight, iconSpace > 0 ? 24 : 0);
    int boxHeight = CaptionHeight + Margin + textHeight + Margin + ButtonHeight + Margin;
    int screenW = GetSystemMetrics(SM_CXSCREEN);
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    boxWidth = std::min(boxWidth, screenW);
    boxHeight = std::min(boxHeight, screenH);
    Rect where{(screenW - boxWidth) / 2, (screenH - boxHeight) / 2, 0, 0};
    where.right = where.left + boxWidth;
    where.bottom = where.top + boxHeight;

    Hwnd previous = GetActiveWindow();
    Hwnd box = CreateWindowEx(0, BoxClass, state.caption, WS_POPUP, where.left, where.top, boxWidth,
                              boxHeight, nullptr, 0, nullptr, &state);
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(box, SW_SHOW);
    SetFocus(box);
    Msg msg;
    bool quit = false;
    int quitCode = 0;
    while (!state.done) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DestroyWindow(box);
    if (previous != nullptr && IsWindow(previous)) detail::SetActive(previous, true);
    if (quit) {
        PostQuitMessage(quitCode);
        return state.buttons.back().result == IDCANCEL ? IDCANCEL : state.buttons.front().result;
    }
    return state.result;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.empty()) lines.push_back("");
    return lines;
}

void Record(const std::string& caption, const std::string& text, const char* icon, const char* set,
            const char* answer) {
    if (!TranscriptEnabled()) return;
    std::string line =
        "{\"event\":\"msgbox\",\"caption\":" + detail::JsonString(caption) +
        ",\"text\":" + detail::JsonString(text) +
        ",\"icon\":" + (icon != nullptr ? detail::JsonString(icon) : std::string("null")) +
        ",\"buttons\":" + detail::JsonString(set) + ",\"answer\":" + detail::JsonString(answer) +
        "}";
    TranscriptLine(line);
}

}  // namespace

int MessageBox(Hwnd, const std::string& text, const std::string& caption, std::uint32_t type) {
    const char* set = "ok";
    std::vector<Button> buttons = ButtonsOf(type, &set);
    const char* icon = IconOf(type);
    std::string prepared;
    if (TakeAnswer(&prepared)) {
        for (const Button& b : buttons) {
            if (prepared == b.name) {
                Record(caption, text, icon, set, b.name);
                return b.result;
            }
        }
        FailScript("the message box \"" + caption + "\" has no button " + prepared);
    }
    if (IsHeadless() || detail::ScriptRunning()) {
        const Button& b = buttons[DefaultButton(type, buttons.size())];
        Record(caption, text, icon, set, b.name);
        return b.result;
    }
    BoxState state;
    state.caption = caption;
    state.lines = SplitLines(text);
    state.buttons = buttons;
    state.icon = icon;
    state.focus = DefaultButton(type, buttons.size());
    int result = ShowBox(state);
    const char* answer = "ok";
    for (const Button& b : buttons) {
        if (b.result == result) answer = b.name;
    }
    Record(caption, text, icon, set, answer);
    return result;
}

namespace detail {
void PrepareAnswer(const std::string& button) {
    std::lock_guard lock(AnswersMutex());
    Answers().push_back(button);
}
}  // namespace detail

namespace testing {
void PrepareAnswer(const std::string& button) {
    detail::PrepareAnswer(button);
}
}  // namespace testing

}  // namespace plat
