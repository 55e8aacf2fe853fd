// The on/off switch of the settings pages.
#include "gallery.h"

#include "ui/popups/QXSwitch.h"

#include <QHBoxLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

const Registration gallerySwitch{{QStringLiteral("switch"),
                                  {QStringLiteral("off"), QStringLiteral("on"),
                                   QStringLiteral("disabled_off"), QStringLiteral("disabled_on")},
                                  [](Context &context) -> std::unique_ptr<QWidget> {
                                      // Switched colours are read when drawn, so the widget follows a theme
                                      // switch.
                                      auto box = std::make_unique<QWidget>();
                                      auto *layout = new QHBoxLayout(box.get());
                                      layout->setContentsMargins(6, 6, 6, 6);
                                      for (const QSize size : {QSize(34, 18), QSize(48, 24)}) {
                                          auto *control = new QXSwitch(box.get());
                                          control->setFixedSize(size);
                                          control->setState(context.state.endsWith(u"on") ? 1 : 0);
                                          control->setEnabled(!context.state.startsWith(u"disabled"));
                                          layout->addWidget(control);
                                      }
                                      return box;
                                  }}};

} // namespace
