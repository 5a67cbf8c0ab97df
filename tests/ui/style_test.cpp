#include "platform/style.h"

#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace tavimo {
namespace {

// The overflow arrows, read late, are the pictures the style itself would give at once.
TEST(DeferredIconStyle, OverflowArrowsAreTheStylesOwnWhenDrawn) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  DeferredIconStyle deferred;
  deferred.setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  for (const auto which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon late = deferred.standardIcon(which);
    const QIcon early = fusion->standardIcon(which);
    EXPECT_FALSE(late.isNull()) << which;
    EXPECT_EQ(late.availableSizes(), early.availableSizes()) << which;
    for (int size : {16, 32}) {
      const QImage drawn = late.pixmap(size).toImage();
      EXPECT_FALSE(drawn.isNull()) << which << " at " << size;
      EXPECT_EQ(drawn, early.pixmap(size).toImage()) << which << " at " << size;
    }
  }
}

TEST(DeferredIconStyle, OtherIconsComeStraightFromTheStyle) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  DeferredIconStyle deferred;
  deferred.setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const QIcon icon = deferred.standardIcon(QStyle::SP_DialogOkButton);
  EXPECT_EQ(icon.pixmap(16).toImage(),
            fusion->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}

}  // namespace
}  // namespace tavimo
