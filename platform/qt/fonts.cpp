// The check that the system can stand in for Arial, the window's font, with the package that gives it the face.
#include "platform/qt/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <cstdio>

#include "platform/qt/dispatch.h"

namespace platform_detail {

std::string ArialWarning(const std::string& family) {
  // Faces drawn to Arial's metrics: the layout's text widths hold with them.
  for (const char* face : {"Arial", "Liberation Sans", "Arimo"})
    if (family == face) return "";
  const std::string advice =
      "no font stands in for Arial (the Debian package fonts-liberation provides Liberation Sans)";
  if (family.empty())
    return advice + "; the system has no fonts at all, so letters show as empty boxes";
  return advice + "; using \"" + family + "\", whose letters are wider or narrower";
}

void CheckArialFont() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  const std::string family = QFontDatabase::families().isEmpty()
                                 ? std::string()
                                 : QFontInfo(QFont(QStringLiteral("Arial"))).family().toStdString();
  const std::string warning = ArialWarning(family);
  if (!warning.empty()) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(), warning.c_str());
    std::fflush(stderr);
  }
}

}  // namespace platform_detail
