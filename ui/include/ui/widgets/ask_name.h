#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tavimo {

// Asks for the name something is kept under, titled `title` and offering `suggested`; nothing
// when the user cancels.
using AskName = std::function<std::optional<QString>(QWidget* parent, const QString& title,
                                                     const QString& suggested)>;

// The desktop's own input dialog, taking no more characters than a saved plan's name holds.
AskName desktopAskName();

}  // namespace tavimo
