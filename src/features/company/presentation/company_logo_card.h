#pragma once

#include "core/ui/platform/plain_image_loader.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;

namespace zantiro {

class BusyButton;

// The company's logo in an 88 by 88 box, fitted inside it, beside its title and the button that
// changes it. The picture is read by a plain request, without the application's headers.
class CompanyLogoCard : public QWidget {
    Q_OBJECT

public:
    enum class Shown { placeholder, loading, image, broken };

    explicit CompanyLogoCard(QWidget* parent = nullptr);

    // The logo at this address (empty: none); read again even when the address is unchanged, as
    // a new logo may be stored under the same one.
    void showLogo(const QString& url);
    QString url() const { return m_url; }
    Shown shown() const { return m_shown; }
    // "Envoi…" with a progress, and disabled, while an upload runs.
    void setUploading(bool uploading);
    BusyButton* changeButton() const { return m_change; }

private:
    void showGlyph(bool broken);

    PlainImageLoader m_images;
    QLabel* m_box;
    BusyButton* m_change;
    QString m_url;
    Shown m_shown = Shown::placeholder;
    std::uint64_t m_request = 0;
};

} // namespace zantiro
