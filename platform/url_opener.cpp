#include "platform/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace tavimo {

UrlOpener desktopUrlOpener() {
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

}  // namespace tavimo
