#include "ui/tables/QXNewHeaderStyle.h"

#include "ui/appearance/QXPalette.h"

namespace {

APPColor qxNewHeaderResolvedColor(const APPColor &color) {
    return APPColor(color.correctParam());
}

} // namespace

APPColor QXNewHeaderStyle::defaultBackgroundColor() {
    return QXPalette::C001();
}

APPColor QXNewHeaderStyle::defaultLineColor() {
    return QXPalette::C016();
}

QXNewHeaderStyle QXNewHeaderStyle::grid(const APPColor &backgroundColor, const APPColor &lineColor,
                                        double height) {
    QXNewHeaderStyle style;
    style.height = height;
    style.backgroundColor = backgroundColor;
    style.topBorderColor = lineColor;
    style.bottomBorderColor = lineColor;
    style.separatorColor = lineColor;
    style.separatorStyle = QXNewHeaderSeparator::FullHeight{};
    return style;
}

QXNewHeaderStyle QXNewHeaderStyle::insetGrid(const APPColor &backgroundColor, const APPColor &lineColor,
                                             double height) {
    QXNewHeaderStyle style = grid(backgroundColor, lineColor, height);
    style.separatorStyle = QXNewHeaderSeparator::Inset{height / 4, height / 4};
    return style;
}

QXNewHeaderStyle QXNewHeaderStyle::bordered(const APPColor &backgroundColor, const APPColor &borderColor,
                                            double height) {
    QXNewHeaderStyle style;
    style.height = height;
    style.backgroundColor = backgroundColor;
    style.topBorderColor = borderColor;
    style.bottomBorderColor = borderColor;
    style.separatorStyle = QXNewHeaderSeparator::None{};
    return style;
}

QXNewHeaderStyle QXNewHeaderStyle::plain(const APPColor &backgroundColor, double height) {
    QXNewHeaderStyle style;
    style.height = height;
    style.backgroundColor = backgroundColor;
    style.topBorderColor.reset();
    style.bottomBorderColor.reset();
    style.separatorStyle = QXNewHeaderSeparator::None{};
    style.disablesColumnResizing = true;
    style.cellLeadingPadding = 0;
    style.cellTrailingPadding = 0;
    return style;
}

QXNewHeaderStyle QXNewHeaderStyle::underlined(const APPColor &backgroundColor,
                                              const APPColor &bottomBorderColor, double height) {
    QXNewHeaderStyle style = plain(backgroundColor, height);
    style.bottomBorderColor = bottomBorderColor;
    return style;
}

QXNewHeaderStyle QXNewHeaderStyle::resolved() const {
    QXNewHeaderStyle style = *this;
    style.backgroundColor = qxNewHeaderResolvedColor(backgroundColor);
    style.separatorColor = qxNewHeaderResolvedColor(separatorColor);
    if (topBorderColor) style.topBorderColor = qxNewHeaderResolvedColor(*topBorderColor);
    if (bottomBorderColor) style.bottomBorderColor = qxNewHeaderResolvedColor(*bottomBorderColor);
    return style;
}
