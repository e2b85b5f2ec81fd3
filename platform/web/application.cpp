// TApplication in the browser: the icon as the page's favicon, the main form shown on the page; the
// browser's own event loop then runs the program.
#include "platform/application.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/form_core.h"
#include "platform/forms.h"
#include "platform/web/page.h"

namespace {

std::map<std::string, const char* const*>& IconRegistry() {
  static std::map<std::string, const char* const*> registry;  // filled during static init
  return registry;
}

// An XPM picture with one character per pixel as RGBA; empty when it is not one.
std::vector<std::uint8_t> XpmToRgba(const char* const* xpm, int& width, int& height) {
  // Its first line: width, height, colours, characters a pixel (read by strtol: a string stream
  // would double the size of the program, and sscanf brings the C library's formatted input and
  // its long-double arithmetic, a tenth of it).
  long header[4];
  const char* at = xpm[0];
  for (long& number : header) {
    char* end = nullptr;
    number = std::strtol(at, &end, 10);
    if (end == at) return {};
    at = end;
  }
  const auto [w, h, colours, perPixel] = header;
  if (perPixel != 1 || w <= 0 || h <= 0 || colours <= 0 || w > 4096 || h > 4096 || colours > 256)
    return {};
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  std::map<char, std::uint32_t> palette;  // 0 alpha: None
  for (int i = 1; i <= colours; ++i) {
    const std::string line = xpm[i];
    const std::size_t c = line.find(" c ");
    if (line.empty() || c == std::string::npos) return {};
    const std::string value = line.substr(c + 3);
    palette[line[0]] =
        value[0] == '#' ? 0xFF000000u | std::strtoul(value.c_str() + 1, nullptr, 16) : 0u;
  }
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width * height * 4));
  for (int y = 0; y < height; ++y) {
    const std::string row = xpm[1 + colours + y];
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = x < static_cast<int>(row.size()) ? palette[row[x]] : 0u;
      for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<std::uint8_t>(v >> shift));
    }
  }
  return rgba;
}

TApplication theApplication;

}  // namespace

// clang-format off
EM_JS(void, rc_page_handler_error, (const char* what), {
  Module.rcPage.handlerError(UTF8ToString(what));
});
// clang-format on

// On the browser's console and at the top of the page (both by the page's script: the C library's
// formatted output would be a tenth of the program's size, for this one line); the page goes on.
void platform_detail::ReportHandlerError(const char* what) { rc_page_handler_error(what); }

TApplication* Application = &theApplication;

TIconResource::TIconResource(const char* name, const char* const* xpm) {
  IconRegistry()[name] = xpm;
}

struct TApplication::Impl {};

TApplication::TApplication() : TComponent(nullptr), d(std::make_unique<Impl>()) {}

// The page's process ends with the page: nothing is torn down then.
TApplication::~TApplication() { Teardown(Way::ProcessExit); }

// The browser needs no set-up; the icon MAINICON becomes the page's icon.
void TApplication::Initialize() {
  auto it = IconRegistry().find("MAINICON");
  if (it == IconRegistry().end()) return;
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgba = XpmToRgba(it->second, width, height);
  if (!rgba.empty()) web_detail::PageIcon(rgba.data(), width, height);
}

void TApplication::AddForm(TForm* form) {
  if (mainForm_ == nullptr) mainForm_ = form;
  form->AfterConstruction();
}

// Shows the main form and returns 0 at once: the browser's own loop delivers the events from
// then on, and the forms live as long as the page.
int TApplication::Run() {
  if (mainForm_ != nullptr) mainForm_->Show();
  return 0;
}

void TApplication::Teardown(Way way) {
  if (way == Way::ProcessExit) {
    AbandonComponents();
    return;
  }
  mainForm_ = nullptr;
  DestroyComponents();
}
