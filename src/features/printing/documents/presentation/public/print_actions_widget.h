#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace zantiro {

class FlowLayout;
class PrintActionButton;
class ProviderContainer;

// In the order of the buttons.
enum class PrintAction { preview, print, download, share };

// The buttons through which a server-made PDF reaches the user: preview, print, download, share.
// The bytes are loaded at the first action and reused by the next ones; at most one action runs.
class PrintActionsWidget : public QWidget {
    Q_OBJECT

public:
    using BytesLoader = std::function<QCoro::Task<QByteArray>()>;

    struct Options {
        BytesLoader loadBytes;
        QString fileName; // made safe before any use
        QString title; // the share's subject and the preview's title
        bool showPreview = true;
        std::optional<QList<PrintAction>> actions; // when given, exactly these are offered
        bool compact = false; // a bare row of icon buttons
        std::optional<QByteArray> initialBytes;
        // The document the bytes are of (its id): a control given another document forgets the
        // bytes it holds.
        QVariant documentKey;
    };

    PrintActionsWidget(ProviderContainer& container, Options options, QWidget* parent = nullptr);
    ~PrintActionsWidget() override;

    // A reused control now shows another document (a list row on a new page): the loader, name and
    // title are replaced, and the held bytes are dropped unless the document key is the same.
    void setOptions(Options options);

    // From 420 logical pixels up the buttons carry their labels (when not compact).
    static constexpr int kLabelledMinWidth = 420;

    static QString _safeFileName(const QString& fileName);
    QList<PrintAction> offeredActions() const;
    std::optional<PrintAction> runningAction() const { return m_running; }
    bool hasCachedBytes() const { return m_cache.has_value(); }
    PrintActionButton* button(PrintAction action) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using Work = std::function<QCoro::Task<>(QByteArray bytes)>;

    void rebuildButtons();
    void updateLabels();
    void press(PrintAction action);
    void _run(PrintAction action, Work work);
    void setRunning(std::optional<PrintAction> action);
    QCoro::Task<> perform(Work work);
    QCoro::Task<QByteArray> _ensureBytes();
    Work workFor(PrintAction action);

    ProviderContainer& m_container;
    Options m_options;
    std::optional<QByteArray> m_cache;
    // Counts the documents shown, so a load that ends after a change of document is not kept.
    quint64 m_document = 0;
    std::optional<PrintAction> m_running;
    // The button that held the keyboard as its action started, and where Qt handed it while the
    // buttons were off: it goes back once the action ends, unless the user moved it meanwhile.
    QPointer<QWidget> m_keyboardOn;
    QPointer<QWidget> m_handedTo;
    FlowLayout* m_flow = nullptr;
    QList<PrintActionButton*> m_buttons;
};

} // namespace zantiro
