#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace zantiro {

class AttachmentsSection;
class ProviderContainer;

// What follows the header card of a receipt order: the phone scan's button, and once the order
// has an id, its cheques and bills indicator, the supplier's invoice and the other documents.
// Built again only when the id or the read-only state changes.
class ReceiptOrderDocuments final : public QWidget {
    Q_OBJECT

public:
    explicit ReceiptOrderDocuments(ProviderContainer& container, QWidget* parent = nullptr);

    void show(std::optional<qint64> id, bool readOnly, const std::optional<QString>& invoiceNumber);

    AttachmentsSection* attachments() const;
    QWidget* scanButton() const { return m_scanButton; }

signals:
    void scanRequested();

private:
    ProviderContainer& m_container;
    std::optional<std::pair<std::optional<qint64>, bool>> m_shownFor;
    QPointer<AttachmentsSection> m_attachments;
    QPointer<QWidget> m_scanButton;
};

} // namespace zantiro
