#pragma once

#include <functional>

class QUrl;

namespace tavimo {

// Opens an address in the user's web browser; false when no browser could be started.
using UrlOpener = std::function<bool(const QUrl&)>;
// QDesktopServices::openUrl: hands the address to the desktop, never to a command line.
UrlOpener desktopUrlOpener();

}  // namespace tavimo
