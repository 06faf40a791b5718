#include "common/widgets/phase_test_banner.h"

#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QPainter>

namespace zantiro {

namespace {

// The banner's words start with an emoji, which the colour font keeps as a PNG decoded anew each
// time the text is measured; a layout asks the same heights many times, so they are kept until
// the text or what it is drawn with changes.
class BannerText final : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        if (m_text != text()) {
            m_heights.clear();
            m_text = text();
        }
        for (const auto& [known, height] : m_heights) {
            if (known == width)
                return height;
        }
        const int height = QLabel::heightForWidth(width);
        if (m_heights.size() == kKept)
            m_heights.removeFirst();
        m_heights.append({ width, height });
        return height;
    }

protected:
    // A font, style, margin or direction change: heights measured before no longer hold. A new
    // language comes with a new text, which heightForWidth sees.
    void changeEvent(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::LanguageChange:
        case QEvent::LocaleChange:
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
            break;
        default:
            m_heights.clear();
        }
        QLabel::changeEvent(event);
    }

private:
    static constexpr qsizetype kKept = 8;
    mutable QString m_text;
    mutable QList<std::pair<int, int>> m_heights;
};

} // namespace

PhaseTestBanner::PhaseTestBanner(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("phaseTestBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* text = new BannerText(QStringLiteral("🚧 Version en phase de test – Merci pour vos retours."), this);
    text->setObjectName(QStringLiteral("phaseTestText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, AppTheme::colors().onPrimary);
    text->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(text);
}

void PhaseTestBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::colors().warning);
}

} // namespace zantiro
