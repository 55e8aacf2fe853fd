#include "ui/controls/QXXPopUpButton.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXControlHelpers.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

QXPopUpListOptionModelPtr QXPopUpListOptionModel::option(const QString &name,
                                                         const QVariant &representedObject,
                                                         const QList<QXPopUpListOptionModelPtr> &subItems) {
    auto model = std::make_shared<QXPopUpListOptionModel>();
    model->name = name;
    model->representedObject = representedObject;
    model->subItems = subItems;
    return model;
}

QXPopUpListOptionModelPtr QXPopUpListOptionModel::separator() {
    auto model = std::make_shared<QXPopUpListOptionModel>();
    model->type = separatorType;
    return model;
}

QXXPopUpButton::QXXPopUpButton(const QString &title, QObject *delegate, QWidget *parent)
    : QXXButton(parent)
    , m_delegate(delegate) {
    setText(title);
    for (QXXButtonState state : {QXXButtonState::normal, QXXButtonState::selected, QXXButtonState::hover})
        setTitle(title, state);
    setTitleColor(QXPalette::C103(), QXXButtonState::normal);
    setTitleColor(QXPalette::C102(), QXXButtonState::selected);
    setTitleColor(QXPalette::C102(), QXXButtonState::hover);
    setImage(QXImages::appImage(QXImages::triangleDownNormalImage()), QXXButtonState::normal);
    setImage(QXImages::appImage(QXImages::triangleDownHoverImage()), QXXButtonState::selected);
    setImage(QXImages::appImage(QXImages::triangleDownHoverImage()), QXXButtonState::hover);
    setIconSize(QSize(12, 12));
    setFont(QXDigitFontWithWeight(12, QFont::Normal));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setButtonState(QXXButtonState::normal);
    connect(this, &QAbstractButton::clicked, this, [this] { downListAction(); });
}

QXXPopUpButtonProtocol *QXXPopUpButton::protocolDelegate() const {
    return dynamic_cast<QXXPopUpButtonProtocol *>(m_delegate.data());
}

void QXXPopUpButton::downListAction() {
    QXXPopUpButtonProtocol *delegate = protocolDelegate();
    if (!delegate) return;
    const std::optional<QList<QXPopUpListOptionModelPtr>> options =
        delegate->getPopUpListTitlesForPopUpButton(this);
    if (!options) return;
    if (m_openMenu) m_openMenu->close();
    QMenu *menu = listMenu(*options, this);
    m_openMenu = menu;
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        menuDidClose();
        menu->deleteLater();
    });
    menu->popup(mapToGlobal(menuOrigin(size())));
}

QMenu *QXXPopUpButton::listMenu(const QList<QXPopUpListOptionModelPtr> &options, QWidget *parent) {
    QMenu *menu = qxmenu(parent);
    const QString chosen = m_selectedModel ? m_selectedModel->name : QString();
    const bool hasChoice = m_selectedModel != nullptr;
    for (qsizetype position = 0; position < options.size(); ++position) {
        const QXPopUpListOptionModelPtr &option = options[position];
        if (!option) continue;
        if (option->type == QXPopUpListOptionModel::separatorType) {
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(option->name);
        item->setData(QVariant::fromValue(option));
        item->setProperty("qx_popUpListTag", int(position));
        // Only the chosen name carries a mark; the others show none (not an empty box).
        const bool checked = hasChoice && option->name == chosen;
        item->setCheckable(checked);
        item->setChecked(checked);
        connect(item, &QAction::triggered, this, [this, item] { menuItemAction(item); });
        if (!option->subItems.isEmpty()) item->setMenu(listMenu(option->subItems, menu));
    }
    return menu;
}

void QXXPopUpButton::menuItemAction(QAction *item) {
    if (!item) return;
    const auto option = item->data().value<QXPopUpListOptionModelPtr>();
    if (option) m_selectedModel = option;
    if (QXXPopUpButtonProtocol *delegate = protocolDelegate()) delegate->popUpButton(this, option);
}

void QXXPopUpButton::menuDidClose() {
    setChecked(false);
    setButtonState(QXXButtonState::normal);
    clearMouseEnterState();
}

QSize QXXPopUpButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const QSize image = iconSize();
    const QXEdgeInsets margins = inset();
    return QSize(metrics.horizontalAdvance(displayedTitle()) + 4 + image.width() +
                     qRound(margins.left + margins.right),
                 std::max(metrics.height(), image.height()) + qRound(margins.top + margins.bottom));
}

void QXXPopUpButton::paintEvent(QPaintEvent *) {
    // The title first, the triangle after it.
    QPainter painter(this);
    qxLayer().paint(painter, rect());
    const QRect content = rectWithInset(rect());
    const QString title = displayedTitle();
    painter.setFont(font());
    const int available = std::max(0, content.width() - iconSize().width() - 4);
    const int advance = painter.fontMetrics().horizontalAdvance(title);
    // Shortened only when the title does not fit beside the triangle.
    const bool fits = advance <= available;
    const int textWidth = fits ? advance : available;
    const QRect textRect(content.left(), content.top(), textWidth, content.height());
    painter.setPen(displayedTitleColor());
    painter.drawText(fits ? textRect.adjusted(0, 0, 1, 0) : textRect,
                     int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip,
                     fits ? title : painter.fontMetrics().elidedText(title, Qt::ElideRight, textWidth));
    if (icon().isNull()) return;
    QRect imageRect(QPoint(), iconSize());
    imageRect.moveTo(textRect.right() + 1 + 4, content.top() + (content.height() - imageRect.height()) / 2);
    icon().paint(&painter, imageRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
