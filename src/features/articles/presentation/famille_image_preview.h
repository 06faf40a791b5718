#pragma once

#include "core/async/widget_task.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace zantiro {

// A family's picture, 120 by 120, cropped to fill with rounded corners; hidden while the URL is
// blank, and a short text in its place when the picture cannot be loaded. Only the answer for the
// latest URL is shown.
class FamilleImagePreview : public QWidget {
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<QByteArray>(QString url)>;
    static constexpr int kSide = 120;
    static constexpr int kRadius = 12;

    explicit FamilleImagePreview(Loader loader, QWidget* parent = nullptr);

    void setUrl(const QString& url);
    QString url() const { return m_url; }
    bool isLoading() const { return m_loading; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // Empty unless the picture failed.
    QString failureText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPicture(const QByteArray& bytes);
    void showFailure();

    Loader m_loader;
    QString m_url;
    QImage m_picture;
    bool m_loading = false;
    QLabel* m_failure = nullptr;
    LatestAnswer m_answer;
};

} // namespace zantiro
