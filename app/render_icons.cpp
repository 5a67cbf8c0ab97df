// Writes the program icon, drawn by the same code the windows use, as the files a desktop
// installs: PNGs for the hicolor theme and a Windows .ico. Run by the build.
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

#include "ui/widgets/pictures.h"

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_icons OUTPUT_DIR APP_ID\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString id = QString::fromLocal8Bit(argv[2]);
  for (int size : tavimo::kInstalledIconSizes) {
    const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
    if (!QDir().mkpath(dir) ||
        !tavimo::programIconImage(size).save(QStringLiteral("%1/%2.png").arg(dir, id))) {
      std::fprintf(stderr, "cannot write the %dx%d icon\n", size, size);
      return 1;
    }
  }
  QImageWriter ico(QStringLiteral("%1/%2.ico").arg(out, id), "ico");
  if (ico.canWrite() && !ico.write(tavimo::programIconImage(tavimo::kInstalledIconSizes.back()))) {
    std::fprintf(stderr, "cannot write the .ico: %s\n", qPrintable(ico.errorString()));
    return 1;
  }
  return 0;
}
