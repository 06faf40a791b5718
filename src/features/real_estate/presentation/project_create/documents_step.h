#pragma once

#include "common/attachments/attachment.h"
#include "core/platform/picked_file.h"
#include "core/state/provider_base.h"
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"
#include "features/real_estate/presentation/project_create/project_documents.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class Clock;
class FilePicker;
class ProviderContainer;
class RealEstateProjectDocumentsController;
class TapArea;
class UploadDropzone;

// The wizard's documents step: the saved project's file by category, added to, filtered, paged,
// opened, replaced by new versions, renamed and deleted. Before the project is saved, only the
// card asking to save it.
class DocumentsStep final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTableFrom = 640;

    DocumentsStep(ProviderContainer& container, std::function<void()> saveDraft, QWidget* parent = nullptr);

    // The project the step is about (none before the first save). Set when the step is shown:
    // the documents holder then lists that project.
    void setProject(std::optional<qint64> projectId);

    // What the step works on: the holder's list, empty while it holds none.
    QList<Attachment> documents() const;
    const project_create::DocumentFilters& filters() const { return m_filters; }
    int storedPage() const { return m_page; }
    // The page shown, after the clamp.
    int shownPage() const { return m_shown.page; }
    const project_create::DocumentPage& page() const { return m_shown; }
    void setCategoryFilter(std::optional<QString> code);
    void setPage(int page);

    // The files the dropzone accepted, against the list as it stood when it was built.
    void handleFilesPicked(const QList<Attachment>& displayed, const QList<PickedFile>& files);
    // "view", "download", "edit", "version", "history", "delete".
    void onDocumentAction(const QString& action, const Attachment& document);

    QWidget* saveFirstPanel() const { return m_saveFirst; }
    QWidget* content() const { return m_content; }
    UploadDropzone* dropzone() const { return m_dropzone; }
    TapArea* categoryCard(const QString& code) const;
    QLineEdit* searchField() const { return m_search; }
    QComboBox* categoryCombo() const { return m_categoryCombo; }
    QComboBox* typeCombo() const { return m_typeCombo; }
    QComboBox* statusCombo() const { return m_statusCombo; }
    QLabel* rangeLabel() const { return m_range; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QWidget* paginationRow() const { return m_pagination; }
    // "table", "cards", "empty" or "loading".
    QString listMode() const { return m_mode; }
    // The file names of the rows (or cards) shown.
    QStringList shownNames() const;
    // The actions button of the shown row of that document.
    QToolButton* actionsButton(const QString& fileName) const;
    // The side column: its four cards, in order.
    QWidget* sideColumn() const { return m_sideColumn; }
    QList<QWidget*> sideCards() const { return m_sideCards; }
    QStringList summaryLines() const;
    // The required documents with whether each is present.
    QList<std::pair<QString, bool>> requiredLines() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSaveFirst();
    QWidget* buildContent();
    QWidget* buildFilterRow();
    QWidget* buildPagination();
    void buildSideCards();
    void render();
    void renderList(const QList<Attachment>& items);
    void renderSideCards(const QList<Attachment>& documents);
    QWidget* tableOf(const QList<Attachment>& items);
    QWidget* cardOf(const Attachment& document);
    QToolButton* actionsMenu(const Attachment& document, QWidget* parent);
    void filtersChanged();

    QCoro::Task<> uploadAll(QList<Attachment> displayed, QList<PickedFile> files, QString category);
    QCoro::Task<> uploadNewVersionFor(Attachment document);
    QCoro::Task<> sendNewVersion(Attachment document, PickedFile file);
    QCoro::Task<> showVersionHistory(Attachment document);
    void editDocumentMetadata(const Attachment& document);
    QCoro::Task<> saveMetadata(Attachment document, QString category, QString name);
    void deleteDocument(const Attachment& document);
    QCoro::Task<> sendDelete(Attachment document);

    ProviderContainer& m_container;
    QPointer<RealEstateProjectDocumentsController> m_holder;
    FilePicker* m_picker = nullptr;
    Clock* m_clock = nullptr;
    std::function<void()> m_saveDraft;
    ProviderSubscription m_subscription;
    std::optional<qint64> m_projectId;

    project_create::DocumentFilters m_filters;
    int m_page = 0;
    project_create::DocumentPage m_shown;
    QString m_mode;
    bool m_wide = true;
    bool m_rendered = false;

    QWidget* m_saveFirst = nullptr;
    QWidget* m_content = nullptr;
    QList<std::pair<QString, TapArea*>> m_categoryCards;
    QList<std::pair<QString, QLabel*>> m_categoryCounts;
    UploadDropzone* m_dropzone = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_categoryCombo = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QComboBox* m_statusCombo = nullptr;
    QVBoxLayout* m_listSlot = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_pagination = nullptr;
    QLabel* m_range = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QList<std::pair<QString, QToolButton*>> m_rowActions;
    QStringList m_rowNames;

    QWidget* m_sideColumn = nullptr;
    QList<QWidget*> m_sideCards;
    SidebarCard* m_summary = nullptr;
    QVBoxLayout* m_summaryRows = nullptr;
    QWidget* m_summaryHolder = nullptr;
    QStringList m_summaryLines;
    SidebarCard* m_required = nullptr;
    QList<std::pair<QString, QLabel*>> m_requiredMarks;
    QList<std::pair<QString, bool>> m_requiredState;
};

} // namespace zantiro
