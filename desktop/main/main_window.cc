#include "main/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>

#include "adding/folder_scan.h"
#include "adding/select_dir_dialog.h"
#include "documents/file_list_document.h"
#include "main/destination_panel.h"
#include "main/file_grid_delegate.h"
#include "main/file_rows.h"
#include "main/file_table_model.h"
#include "main/status_texts.h"
#include "options/options_dialog.h"
#include "options/settings_startup.h"
#include "run/optimization_run.h"
#include "run/progress_window.h"
#include "util/icons.h"
#include "util/include_slash.h"
#include "util/message_box.h"
#include "util/shell_open.h"
#include "util/xml_util.h"
#include "viewer/about_box.h"
#include "viewer/source_viewer.h"

namespace trimdesk {

namespace {

constexpr QSize kInitialSize(730, 513);
constexpr QSize kMinimumSize(400, 250);
constexpr QSize kToolIconSize(32, 32);
constexpr int kStatusRefreshMs = 200;
constexpr int kStatusPanelWidthsPx[] = {100, 100, 200, 200, 50};
constexpr int kTabStripWidthPx = 26;
constexpr int kSplitterWidthPx = 3;
constexpr int kMinColumnWidthPx = 20;
constexpr int kHeaderPaddingPx = 24;  // room for the sort marker
constexpr int kCellPaddingPx = 12;
// A scan hands the grid its rows in batches; between them the window repaints.
constexpr int kScanBatchFiles = 1000;
const QString kListFilter = QStringLiteral("File list file (*.fls)");
const QString kListFilters = kListFilter + QStringLiteral(";;All files (*)");
const QString kHelpFile = QStringLiteral("Trimcore.html");
const QString kGridHelpKeyword = QStringLiteral("File List");
const char* const kHelpKeywordProperty = "helpKeyword";

}  // namespace

TfMain::TfMain(const AppPaths& paths, QWidget* parent) : QMainWindow(parent), m_paths(paths) {
  resize(kInitialSize);
  setMinimumSize(kMinimumSize);
  m_model = new FileTableModel(m_table, this);
  CreateClientArea();
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();

  Log(QStringLiteral("Start FormCreate"));
  // The table and its sort orders exist from construction.
  Log(QStringLiteral("Before CreateDataSet"));
  Log(QStringLiteral("After CreateDataSet"));

  m_options = new TfOptions(this);
  SettingsStart settings = StartSettings(m_paths.settingsPath);
  m_options->SetValues(settings.values);
  m_startupMessage = settings.message;

  m_recent.Load(m_paths.recentPath);
  setAcceptDrops(true);
  SetCopyToFolder(true);
  SetDestinationFolder(m_options->DefaultDestination());
  m_slide.SetStoredWidth(std::max(m_options->DestWidth(), kPanelMinWidth));
  SetPanelWidth(m_slide.StoredWidth());
  HideDestination(true);
  UpdateOptimizeAction();
  m_table.SetModified(false);
  Log(QStringLiteral("Finish form create"));

  ConfigureGrid();
  SetView(FileView::kAll);
  m_runWindow = false;

  m_statusTimer = new QTimer(this);
  connect(m_statusTimer, &QTimer::timeout, this, &TfMain::timerTimer);
  m_statusTimer->start(kStatusRefreshMs);
  timerTimer();
}

TfMain::~TfMain() {
  // A run window still open (a test, or an ended run never closed) goes before its run.
  delete m_progress;
}

// ---- construction ----

void TfMain::CreateClientArea() {
  m_gFiles = new QTableView;
  m_gFiles->setModel(m_model);
  m_gFiles->setItemDelegate(new FileGridDelegate(m_gFiles));
  m_gFiles->setProperty(kHelpKeywordProperty, kGridHelpKeyword);

  m_pDestination = new DestinationPanel;
  m_pDestination->setMinimumWidth(kPanelMinWidth);
  // Only the explicit minimum limits the panel, so a slide can narrow it to nothing.
  m_pDestination->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  connect(m_pDestination, &DestinationPanel::DestinationChanged, this, [this] { m_table.SetModified(true); });

  m_splitter = new QSplitter(Qt::Horizontal);
  m_splitter->addWidget(m_gFiles);
  m_splitter->addWidget(m_pDestination);
  m_splitter->setStretchFactor(0, 1);
  m_splitter->setStretchFactor(1, 0);
  m_splitter->setCollapsible(0, false);
  m_splitter->setCollapsible(1, false);
  m_splitter->setHandleWidth(kSplitterWidthPx);
  m_splitter->setOpaqueResize(false);  // drawn as a line while dragged, moved once on release
  connect(m_splitter, &QSplitter::splitterMoved, this, [this] { StoreDestinationWidth(); });

  m_tcDestination = new QTabBar;
  m_tcDestination->setShape(QTabBar::RoundedEast);
  m_tcDestination->addTab(QStringLiteral("Destination"));
  m_tcDestination->setFocusPolicy(Qt::NoFocus);
  m_tcDestination->setFixedWidth(kTabStripWidthPx);
  m_tcDestination->setToolTip(QStringLiteral("Where optimized files go"));
  // Every click counts, also on the tab that already looks selected.
  connect(m_tcDestination, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0) ShowDestination();
  });

  auto* client = new QWidget;
  auto* layout = new QHBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_splitter, 1);
  auto* tabColumn = new QVBoxLayout;
  tabColumn->setContentsMargins(0, 0, 0, 0);
  tabColumn->addWidget(m_tcDestination);
  tabColumn->addStretch();
  layout->addLayout(tabColumn);
  setCentralWidget(client);

  m_slideTimer = new QTimer(this);
  m_slideTimer->setInterval(kSlideTickMs);
  connect(m_slideTimer, &QTimer::timeout, this, &TfMain::SlideTimerTick);

  m_gFiles->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Focus that leaves the panel lets it slide out.
    if (old && m_pDestination->isAncestorOf(old) && !(now && m_pDestination->isAncestorOf(now))) {
      HideDestination(false);
    }
  });
}

QAction* TfMain::MakeAction(const char* objectName, const QString& caption, const QString& hint, const QString& icon,
                            const QList<QKeySequence>& keys) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QLatin1String(objectName));
  action->setStatusTip(hint);
  action->setToolTip(hint);
  if (!icon.isEmpty()) action->setIcon(AppIcon(icon));
  action->setShortcuts(keys);
  addAction(action);  // shortcuts work wherever the focus is in the window
  // Any action about to run first lets the destination panel slide out.
  connect(action, &QAction::triggered, this, [this] { HideDestination(false); });
  return action;
}

void TfMain::OnAction(QAction* action, void (TfMain::*handler)()) {
  connect(action, &QAction::triggered, this, handler);
}

QAction* TfMain::Action(const QString& objectName) const { return findChild<QAction*>(objectName); }

void TfMain::CreateActions() {
  OnAction(MakeAction("aNewFileList", QStringLiteral("&New"), QStringLiteral("New file list"),
                      QStringLiteral("document-new"), {QKeySequence(Qt::CTRL | Qt::Key_N)}),
           &TfMain::aNewFileListExecute);
  OnAction(MakeAction("aOpenFileList", QStringLiteral("&Open"), QStringLiteral("Open file list"),
                      QStringLiteral("document-open"), {QKeySequence(Qt::CTRL | Qt::Key_O)}),
           &TfMain::aOpenFileListExecute);
  connect(MakeAction("aSaveFileList", QStringLiteral("&Save"), QStringLiteral("Save file list"),
                     QStringLiteral("document-save"), {QKeySequence(Qt::CTRL | Qt::Key_S)}),
          &QAction::triggered, this, [this] { SaveFileList(); });
  OnAction(MakeAction("aSaveAs", QStringLiteral("Save As"), QStringLiteral("Save As"),
                      QStringLiteral("document-save-as"), {}),
           &TfMain::aSaveAsExecute);
  OnAction(MakeAction("aAddFiles", QStringLiteral("&Add Files"), QStringLiteral("Add Files"),
                      QStringLiteral("list-add"), {QKeySequence(Qt::ALT | Qt::Key_Insert)}),
           &TfMain::aAddFilesExecute);
  OnAction(
      MakeAction("aAddDir", QStringLiteral("Add &Folder"), QStringLiteral("Add folder"), QStringLiteral("folder-new"),
                 {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Plus)}),
      &TfMain::aAddDirExecute);
  OnAction(MakeAction("aOptions", QStringLiteral("Options"), QStringLiteral("Options"),
                      QStringLiteral("preferences-system"), {}),
           &TfMain::aOptionsExecute);
  connect(MakeAction("aExit", QStringLiteral("E&xit"), QStringLiteral("Exit"), QStringLiteral("system-log-out"), {}),
          &QAction::triggered, this, &QWidget::close);
  OnAction(MakeAction("aClearList", QStringLiteral("&Clear List"), QStringLiteral("Clear list"),
                      QStringLiteral("edit-clear"), {QKeySequence(Qt::CTRL | Qt::Key_Delete)}),
           &TfMain::ClearFileList);
  OnAction(
      MakeAction("aClearSelection", QStringLiteral("&Delete Selected Files"), QStringLiteral("Delete selected files"),
                 QStringLiteral("edit-delete"), {QKeySequence(Qt::Key_Delete)}),
      &TfMain::aClearSelectionExecute);
  OnAction(MakeAction("aSelectAll", QStringLiteral("&Select All"), QStringLiteral("Select all"),
                      QStringLiteral("edit-select-all"), {}),
           &TfMain::aSelectAllExecute);
  OnAction(MakeAction("aOptimize", QStringLiteral("&Optimize"), QStringLiteral("Optimize"),
                      QStringLiteral("trimlet-optimize"), {QKeySequence(Qt::CTRL | Qt::Key_P)}),
           &TfMain::aOptimizeExecute);
  QAction* restore = MakeAction("aRestore", QStringLiteral("&Restore"), QStringLiteral("Restore"), {},
                                {QKeySequence(Qt::CTRL | Qt::Key_R)});
  restore->setVisible(false);  // nothing to restore from: no backups are made
  QAction* refresh =
      MakeAction("aRefresh", QStringLiteral("Refresh"), QStringLiteral("Refresh"), QStringLiteral("view-refresh"), {});
  refresh->setVisible(false);
  OnAction(refresh, &TfMain::aRefreshExecute);
  // A hidden action's own shortcut is off, so F5 reaches it through the window.
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(f5, &QShortcut::activated, refresh, &QAction::trigger);

  for (const char* name : {"aViewOriginal", "aViewOptimized", "aOpenOriginal", "aOpenOptimized"}) {
    static const QHash<QString, QString> kCaptions = {{"aViewOriginal", "View original source"},
                                                      {"aViewOptimized", "View optimized source"},
                                                      {"aOpenOriginal", "Open original file"},
                                                      {"aOpenOptimized", "Open optimized source"}};
    const QString caption = kCaptions.value(QLatin1String(name));
    MakeAction(name, caption, caption, {}, {});
  }
  OnAction(Action("aViewOriginal"), &TfMain::aViewOriginalExecute);
  OnAction(Action("aViewOptimized"), &TfMain::aViewOptimizedExecute);
  OnAction(Action("aOpenOriginal"), &TfMain::aOpenOriginalExecute);
  OnAction(Action("aOpenOptimized"), &TfMain::aOpenOptimizedExecute);
  OnAction(MakeAction("aHelpTopics", QStringLiteral("Help &Topics"), QStringLiteral("Topic"),
                      QStringLiteral("help-browser"), {}),
           &TfMain::aHelpTopicsExecute);
  OnAction(
      MakeAction("aAbout", QStringLiteral("&About"), QStringLiteral("About"), QStringLiteral("dialog-information"), {}),
      &TfMain::aAboutExecute);

  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, &TfMain::FormKeyDownF1);
}

void TfMain::CreateMenus() {
  m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  for (const char* name : {"aNewFileList", "aOpenFileList", "aSaveFileList", "aSaveAs"})
    m_fileMenu->addAction(Action(name));
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(Action("aAddFiles"));
  m_fileMenu->addAction(Action("aAddDir"));
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(Action("aOptions"));
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(Action("aExit"));
  m_miSepOpenedFiles = m_fileMenu->addSeparator();
  connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { FillOpenedFilesMenu(m_fileMenu); });

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(Action("aClearList"));
  edit->addAction(Action("aClearSelection"));
  edit->addSeparator();
  edit->addAction(Action("aSelectAll"));

  // Alt+A belongs to "All Files", so this menu takes its mnemonic from the c.
  QMenu* actions = menuBar()->addMenu(QStringLiteral("A&ctions"));
  actions->addAction(Action("aOptimize"));
  actions->addAction(Action("aRestore"));
  actions->addAction(Action("aRefresh"));

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  m_viewGroup = new QActionGroup(this);
  const struct {
    const char* name;
    const char* caption;
    QKeySequence key;
    FileView view;
  } kViews[] = {{"miAllFiles", "&All Files", QKeySequence(Qt::ALT | Qt::Key_A), FileView::kAll},
                {"miNotProcess", "&Not Processed Files", QKeySequence(Qt::ALT | Qt::Key_N), FileView::kNotProcessed},
                {"miProcess", "&Processed Files", QKeySequence(Qt::ALT | Qt::Key_P), FileView::kProcessed},
                {"miError", "&Error Files", QKeySequence(Qt::ALT | Qt::Key_E), FileView::kError}};
  for (const auto& item : kViews) {
    QAction* action = view->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QLatin1String(item.name));
    action->setShortcut(item.key);
    action->setCheckable(true);
    m_viewGroup->addAction(action);
    m_viewItems[int(item.view)] = action;
    const FileView shown = item.view;
    connect(action, &QAction::triggered, this, [this, shown] { SetView(shown); });
  }
  m_viewItems[int(FileView::kError)]->setVisible(false);

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(Action("aHelpTopics"));
  help->addAction(Action("aAbout"));

  m_pmFiles = new QMenu(this);
  m_pmFiles->addAction(Action("aViewOriginal"));
  m_pmFiles->addAction(Action("aViewOptimized"));
  m_pmFiles->addSeparator();
  m_pmFiles->addAction(Action("aOpenOriginal"));
  m_pmFiles->addAction(Action("aOpenOptimized"));
  m_pmFiles->addSeparator();
  m_pmFiles->addAction(Action("aSelectAll"));
  m_pmFiles->addAction(Action("aClearList"));
  m_pmFiles->addAction(Action("aClearSelection"));
}

void TfMain::CreateToolBar() {
  m_tbMain = addToolBar(QStringLiteral("Main"));
  m_tbMain->setObjectName(QStringLiteral("tbMain"));
  m_tbMain->setMovable(false);
  m_tbMain->setFloatable(false);
  m_tbMain->setIconSize(kToolIconSize);
  m_tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_tbMain->setContextMenuPolicy(Qt::PreventContextMenu);
  m_tbMain->addAction(Action("aNewFileList"));
  m_pmOpenedFiles = new QMenu(this);
  m_openButton = new QToolButton;
  m_openButton->setDefaultAction(Action("aOpenFileList"));
  m_openButton->setMenu(m_pmOpenedFiles);
  connect(m_pmOpenedFiles, &QMenu::aboutToShow, this, [this] { FillOpenedFilesMenu(m_pmOpenedFiles); });
  m_openButton->setPopupMode(QToolButton::MenuButtonPopup);
  m_openButton->setIconSize(kToolIconSize);
  m_openButton->setAutoRaise(true);
  m_tbMain->addWidget(m_openButton);
  m_tbMain->addAction(Action("aSaveFileList"));
  m_tbMain->addSeparator();
  m_tbMain->addAction(Action("aOptimize"));
  m_tbMain->addAction(Action("aOptions"));
  m_tbMain->addAction(Action("aClearSelection"));
  m_tbMain->addSeparator();
  m_tbMain->addAction(Action("aAddFiles"));
  m_tbMain->addAction(Action("aAddDir"));
  m_tbMain->addAction(Action("aRefresh"));
  m_tbMain->installEventFilter(this);
}

void TfMain::CreateStatusBar() {
  for (size_t i = 0; i < m_statusPanels.size(); ++i) {
    auto* label = new QLabel;
    label->setMinimumWidth(kStatusPanelWidthsPx[i]);
    label->setObjectName(QStringLiteral("statusPanel%1").arg(i));
    m_statusPanels[i] = label;
    // The hint panel takes what the four counters leave.
    if (i == 0) {
      statusBar()->addWidget(label, 1);
    } else {
      statusBar()->addPermanentWidget(label);
    }
  }
  statusBar()->setSizeGripEnabled(true);
}

void TfMain::ConfigureGrid() {
  m_gFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_gFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_gFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_gFiles->setWordWrap(false);
  m_gFiles->setShowGrid(true);
  m_gFiles->setAlternatingRowColors(false);
  m_gFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  m_gFiles->verticalHeader()->hide();
  m_gFiles->verticalHeader()->setDefaultSectionSize(m_gFiles->fontMetrics().height() + 6);
  QHeaderView* header = m_gFiles->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setHighlightSections(false);
  header->setMinimumSectionSize(kMinColumnWidthPx);
  header->setStretchLastSection(true);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Columns start wide enough for their titles and their longest usual text.
  const QFontMetrics metrics = m_gFiles->fontMetrics();
  const QString widest[] = {QString(InfoOf(FileField::kFileName).displayChars * 2 / 3, u'n'), "999 999 999",
                            "999 999 999", "100%", "Wrong processed file"};
  for (int column = 0; column < kShownFieldCount - 1; ++column) {
    const int title = metrics.horizontalAdvance(QLatin1String(InfoOf(FileField(column)).title)) + kHeaderPaddingPx;
    header->resizeSection(column, std::max(title, metrics.horizontalAdvance(widest[column]) + kCellPaddingPx));
  }
  connect(header, &QHeaderView::sectionClicked, this, &TfMain::SortByColumn);
  connect(m_gFiles, &QTableView::doubleClicked, this, [this] { gFilesDblClick(); });
  connect(m_gFiles, &QTableView::customContextMenuRequested, this, &TfMain::pmFilesPopup);
  connect(m_gFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfMain::GridSelectionChanged);
  connect(m_gFiles->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (!m_pushingSelection && current.isValid()) m_table.SetCurrent(m_model->RowIdAt(current.row()));
  });
  ShowSortMarker();
}

// ---- the file table and the grid ----

void TfMain::BeginListUpdate() { m_model->BeginUpdate(); }

void TfMain::EndListUpdate(bool refreshOptimize, FileTable::RowId rememberedRow) {
  if (refreshOptimize) UpdateOptimizeAction();
  if (rememberedRow != FileTable::kNoRow && m_table.Find(rememberedRow)) m_table.SetCurrent(rememberedRow);
  m_model->EndUpdate();
  if (!m_model->Updating()) PushSelectionToGrid();
}

void TfMain::PushSelectionToGrid() {
  m_pushingSelection = true;
  QItemSelectionModel* selection = m_gFiles->selectionModel();
  QItemSelection rows;
  const int count = m_table.ViewCount();
  const int lastColumn = kShownFieldCount - 1;
  for (int row = 0; row < count;) {
    if (!m_table.IsSelected(m_table.ViewRow(row))) {
      ++row;
      continue;
    }
    int end = row;
    while (end + 1 < count && m_table.IsSelected(m_table.ViewRow(end + 1))) ++end;
    rows.select(m_model->index(row, 0), m_model->index(end, lastColumn));
    row = end + 1;
  }
  selection->select(rows, QItemSelectionModel::ClearAndSelect);
  const int current = m_table.ViewPosition(m_table.Current());
  if (current >= 0) {
    selection->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
    m_gFiles->scrollTo(m_model->index(current, 0));
  }
  m_pushingSelection = false;
}

void TfMain::GridSelectionChanged() {
  if (m_pushingSelection) return;
  // The grid's selection is the user's; the table keeps it in the order rows were picked.
  const QItemSelectionModel* selection = m_gFiles->selectionModel();
  QSet<FileTable::RowId> now;
  for (const QItemSelectionRange& range : selection->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) now.insert(m_model->RowIdAt(row));
  }
  for (int row = 0, count = m_table.ViewCount(); row < count; ++row) {
    const FileTable::RowId id = m_table.ViewRow(row);
    if (now.contains(id)) {
      m_table.Select(id);
    } else {
      m_table.Deselect(id);
    }
  }
}

void TfMain::SortByColumn(int column) {
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  m_table.SortByTitle(FileTableModel::FieldOfColumn(column));
  EndListUpdate(false, current);
  ShowSortMarker();
  // The header flips its own marker after the click; ours is the one that counts.
  QTimer::singleShot(0, this, &TfMain::ShowSortMarker);
}

void TfMain::ShowSortMarker() {
  QHeaderView* header = m_gFiles->horizontalHeader();
  const QSignalBlocker blocker(header);
  const std::optional<FileField> field = m_table.SortField();
  if (!field || int(*field) >= kShownFieldCount) {
    header->setSortIndicator(-1, Qt::AscendingOrder);
    return;
  }
  header->setSortIndicator(int(*field), m_table.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfMain::UpdateOptimizeAction() { Action("aOptimize")->setEnabled(m_table.ViewHasState(kStateNotProcessed)); }

void TfMain::SetView(FileView view) {
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  m_table.SetView(view);
  EndListUpdate(false, current);
  m_viewItems[int(view)]->setChecked(true);
}

void TfMain::Log(const QString& text) { m_pDestination->Log(text); }

// ---- status bar and caption ----

void TfMain::timerTimer() {
  m_statusPanels[1]->setText(SelectionInfoText(m_table.ViewCount(), m_table.SelectionCount()));
  if (!m_runWindow) UpdateListActions();
  if (m_table.TakeTotalsChanged()) ShowTotals();
  const QString caption = CaptionText(m_documentName);
  if (windowTitle() != caption) setWindowTitle(caption);
}

void TfMain::UpdateListActions() {
  const bool hasRows = m_table.ViewCount() > 0;
  for (const char* name : {"aSelectAll", "aClearSelection", "aClearList"}) Action(name)->setEnabled(hasRows);
  Action("aSaveFileList")->setEnabled(m_table.Modified());
}

void TfMain::ShowTotals() {
  const FileTotals totals = m_table.Totals();
  m_statusPanels[2]->setText(OriginalTotalsText(totals));
  m_statusPanels[3]->setText(OptimizedTotalsText(totals));
  m_statusPanels[4]->setText(RatioText(totals));
}

// ---- destination panel ----

bool TfMain::IsCopyToFolder() const { return m_pDestination->IsCopyToFolder(); }
QString TfMain::GetDestinationFolder() const { return m_pDestination->GetDestinationFolder(); }
void TfMain::SetCopyToFolder(bool toFolder) { m_pDestination->SetCopyToFolder(toFolder); }
void TfMain::SetDestinationFolder(const QString& path) { m_pDestination->SetDestinationFolder(path); }

int TfMain::PanelWidth() const {
  const QList<int> sizes = m_splitter->sizes();
  return m_pDestination->isVisible() && sizes.size() > 1 ? sizes[1] : m_pDestination->width();
}

void TfMain::SetPanelWidth(int width) {
  QList<int> sizes = m_splitter->sizes();
  const int total = std::max(sizes.value(0) + sizes.value(1), m_splitter->width());
  m_splitter->setSizes({std::max(total - width, 0), width});
  if (!m_pDestination->isVisible()) m_pDestination->resize(width, m_pDestination->height());
}

void TfMain::HideDestination(bool atOnce) {
  if (m_pDestination->Pinned()) return;
  m_slideWidth = PanelWidth();
  if (atOnce) {
    m_pDestination->hide();
    m_slide.SetState(DestinationSlide::State::kIdle);
    m_slideTimer->stop();
  } else if (m_pDestination->isVisible() || m_slide.GetState() == DestinationSlide::State::kShowing) {
    m_slide.SetState(DestinationSlide::State::kHiding);
    m_slideTimer->start();
  }
}

void TfMain::ShowDestination() {
  m_slideWidth = PanelWidth();
  m_slide.SetState(DestinationSlide::State::kShowing);
  m_slideTimer->start();
}

void TfMain::SlideTimerTick() {
  const bool visible = m_pDestination->isVisible();
  const DestinationSlide::Frame frame =
      m_slide.Tick(visible, visible ? PanelWidth() : 0, m_pDestination->minimumWidth());
  m_pDestination->setMinimumWidth(frame.minWidth);
  if (frame.visible && !visible) m_pDestination->show();
  if (frame.visible) {
    SetPanelWidth(frame.width);
  } else {
    m_pDestination->hide();
  }
  if (frame.focusChoice) m_pDestination->FocusChoice();
  if (m_slide.GetState() == DestinationSlide::State::kIdle) m_slideTimer->stop();
}

void TfMain::StoreDestinationWidth() {
  const int width = PanelWidth();
  m_slide.SetStoredWidth(width);
  m_options->SetDestWidth(width);
  SaveSettings();
}

void TfMain::SaveSettings() {
  if (const std::optional<QString> error = m_options->SaveOptions(m_paths.settingsPath)) {
    ShowError(this, QStringLiteral("The settings could not be saved to \"%1\": %2").arg(m_paths.settingsPath, *error));
  }
}

// ---- actions ----

void TfMain::aOptionsExecute() { m_options->ExecuteOptions(m_paths.settingsPath); }

void TfMain::aOptimizeExecute() {
  // An empty folder text would send every result below the root of the file system.
  if (IsCopyToFolder() && GetDestinationFolder().trimmed().isEmpty()) {
    ShowError(this, QStringLiteral("Choose a destination folder, or process files to themselves."));
    ShowDestination();
    return;
  }
  StartRun();
}

void TfMain::StartRun() {
  m_results.Clear();
  const BuiltFileList built =
      BuildFileListDocument(m_paths.settingsPath, m_table, true, IsCopyToFolder(), GetDestinationFolder());
  m_sentRows = built.rows;
  m_run = std::make_unique<OptimizationRun>(
      m_paths.programFolder + EngineLibraryFileName(), built.xml,
      [this](const QString& text) { ShowError(m_progress ? static_cast<QWidget*>(m_progress) : this, text); });
  m_progress = new TfProgress(*m_run, m_results, this);
  connect(m_progress, &TfProgress::Closed, this, &TfMain::EndRun);
  m_progress->show();
  m_progress->SetGaugeMax(built.totalOriginalSize);
  m_progress->SetStartTime();
  m_runWindow = true;
  m_run->Start();
}

void TfMain::EndRun() {
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  ApplyResults(m_table, m_sentRows, m_results);
  EndListUpdate(true, current);
  m_sentRows.clear();
  m_run.reset();
  m_runWindow = false;
}

TfProgress* TfMain::Progress() const { return m_progress; }

bool TfMain::Running() const { return m_running || (m_run && m_run->Running()); }

void TfMain::aRefreshExecute() {
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  RefreshSizes(m_table, IsCopyToFolder(), m_pDestination->FolderText());
  EndListUpdate(false, current);
}

void TfMain::aHelpTopicsExecute() { OpenHelp(QString()); }

void TfMain::OpenHelp(const QString& keyword) { ShellOpenFile(this, kHelpFile, m_paths.programFolder, keyword); }

void TfMain::FormKeyDownF1() {
  const QWidget* focused = QApplication::focusWidget();
  OpenHelp(focused ? focused->property(kHelpKeywordProperty).toString() : QString());
}

void TfMain::aViewOriginalExecute() { ShowRowSource(false); }

void TfMain::aViewOptimizedExecute() { ShowRowSource(true); }

void TfMain::ShowRowSource(bool optimized) {
  const FileRecord* record = m_table.Find(m_table.Current());
  if (!record) return;
  const QString original = OriginalFilePath(*record);
  const QString result = OptimizedFilePath(*record, IsCopyToFolder(), m_pDestination->FolderText());
  // Both texts exist only when a run wrote the result beside its original.
  const bool pair = record->state == kStateProcessed && IsCopyToFolder() && result != original;
  ShowSource(this, optimized ? result : original, pair ? (optimized ? original : result) : QString(), optimized);
}

void TfMain::aAboutExecute() {
  TfAbout about(m_paths.programFolder, this);
  about.exec();
}

void TfMain::aOpenOriginalExecute() {
  if (const FileRecord* record = m_table.Find(m_table.Current())) {
    ShellOpenFile(this, record->fileName, record->path);
  }
}

void TfMain::aOpenOptimizedExecute() {
  if (const FileRecord* record = m_table.Find(m_table.Current())) {
    const QString folder =
        IsCopyToFolder() ? IncludeSlash(m_pDestination->FolderText()) + record->localPath : record->path;
    ShellOpenFile(this, record->fileName, folder);
  }
}

void TfMain::gFilesDblClick() {
  if (m_table.ViewCount() == 0) return;
  if (const FileRecord* record = m_table.Find(m_table.Current())) ShellOpenFile(this, record->fileName, record->path);
}

void TfMain::pmFilesPopup(const QPoint& position) {
  const QModelIndex index = m_gFiles->indexAt(position);
  // The row under the mouse becomes current: the four file actions work on it.
  if (index.isValid() && !m_table.IsSelected(m_model->RowIdAt(index.row()))) m_gFiles->selectRow(index.row());
  if (index.isValid()) m_gFiles->setCurrentIndex(index);
  const FileRecord* record = index.isValid() ? m_table.Find(m_model->RowIdAt(index.row())) : nullptr;
  const FileActions offered = ActionsForRow(record, IsCopyToFolder());
  Action("aViewOriginal")->setEnabled(offered.viewOriginal);
  Action("aViewOptimized")->setEnabled(offered.viewOptimized);
  Action("aOpenOriginal")->setEnabled(offered.openOriginal);
  Action("aOpenOptimized")->setEnabled(offered.openOptimized);
  m_pmFiles->popup(m_gFiles->viewport()->mapToGlobal(position));
}

// ---- events ----

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_gFiles && event->type() == QEvent::FocusIn) HideDestination(false);
  if (watched == m_tbMain && event->type() == QEvent::MouseButtonPress) HideDestination(true);
  return QMainWindow::eventFilter(watched, event);
}

bool TfMain::event(QEvent* event) {
  // Hints go to the first status panel rather than over all of them.
  if (event->type() == QEvent::StatusTip) {
    m_statusPanels[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void TfMain::closeEvent(QCloseEvent* event) {
  // An open run window still holds results that the list has not received.
  if (Running() || m_scanning || m_runWindow) {
    Beep();
    event->ignore();
    return;
  }
  if (!QuerySaveChanges()) {
    event->ignore();
    return;
  }
  WriteOpenedFiles();
  event->accept();
}

void TfMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfMain::dropEvent(QDropEvent* event) {
  // Files are added at once; folders are scanned for "*.html" afterwards, in the order dropped.
  QStringList files;
  QStringList folders;
  for (const QUrl& url : event->mimeData()->urls()) {
    const QFileInfo info(url.toLocalFile());
    if (!url.isLocalFile()) continue;
    if (info.isFile()) {
      files << info.filePath();
    } else if (info.isDir()) {
      folders << info.filePath();
    }
  }
  event->acceptProposedAction();
  AddFilePaths(files);
  for (const QString& folder : folders) AddDirectory(folder, DropPatterns());
}

// ---- adding and removing files ----

void TfMain::AddFilePaths(const QStringList& paths) {
  if (paths.isEmpty()) return;
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  for (const QString& path : paths) {
    const QFileInfo info(path);
    AddFileRecord(m_table, info.fileName(), IncludeSlash(info.path()), QString());
  }
  EndListUpdate(true, current);
}

void TfMain::AddDirectory(const QString& root, const QStringList& patterns) {
  FolderScan scan(root, patterns);
  const FileTable::RowId current = m_table.Current();
  m_scanning = true;
  menuBar()->setEnabled(false);
  centralWidget()->setEnabled(false);
  m_tbMain->setEnabled(false);
  bool done = false;
  while (!done) {
    BeginListUpdate();
    done = scan.Step(kScanBatchFiles, [this](const QString& name, const QString& scanRoot, const QString& local) {
      AddFileRecord(m_table, name, scanRoot, local);
    });
    EndListUpdate(done, current);
    m_statusPanels[0]->setText(done ? QString() : QStringLiteral("Adding files: %1").arg(scan.FilesFound()));
    timerTimer();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  m_tbMain->setEnabled(true);
  centralWidget()->setEnabled(true);
  menuBar()->setEnabled(true);
  m_scanning = false;
}

void TfMain::ClearFileList() {
  BeginListUpdate();
  m_table.Recreate();
  EndListUpdate(true);
}

void TfMain::aAddFilesExecute() {
  const QStringList paths = QFileDialog::getOpenFileNames(this, QStringLiteral("Select files"), QString(),
                                                          QStringLiteral("HTML files (*.html *.htm);;All files (*)"));
  AddFilePaths(paths);
}

void TfMain::aAddDirExecute() {
  const FolderChoice choice = ChooseFolderWithMask(this, m_options->LastOpenDirectory());
  if (!choice.accepted) return;
  m_options->SetLastOpenDirectory(choice.folder);
  SaveSettings();
  AddDirectory(choice.folder, PatternsForChoice(choice.fileTypeIndex));
}

void TfMain::aClearSelectionExecute() {
  BeginListUpdate();
  m_table.DeleteSelected();
  EndListUpdate(false, m_table.Current());
}

void TfMain::aSelectAllExecute() {
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  m_table.SelectAllInView();
  EndListUpdate(false, current);
}

// ---- list documents and the recent list ----

bool TfMain::QuerySaveChanges() {
  return trimdesk::QuerySaveChanges(
      m_table.Modified(), [this] { return AskYesNoCancel(this, QStringLiteral("Do you want to save the changes?")); },
      [this] { return SaveFileList(); });
}

SaveResult TfMain::SaveFileList() {
  SaveResult result = SaveResult::kSaved;
  QString path = m_documentName;
  if (path.isEmpty()) {
    QFileDialog dialog(this, QStringLiteral("Save As"), QString(), kListFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("fls"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return SaveResult::kCancelled;
    path = WithListExtension(dialog.selectedFiles().first(), dialog.selectedNameFilter() == kListFilter);
    result = SaveResult::kSavedAs;
  }
  const BuiltFileList built =
      BuildFileListDocument(m_paths.settingsPath, m_table, false, IsCopyToFolder(), GetDestinationFolder());
  if (const std::optional<QString> error = WriteFileAtomically(path, built.xml)) {
    ShowError(this, QStringLiteral("Can not save file %1: %2").arg(path, *error));
    return SaveResult::kCancelled;
  }
  m_documentName = path;
  m_recent.Add(path);
  m_table.SetModified(false);
  return result;
}

void TfMain::aSaveAsExecute() {
  m_documentName.clear();
  SaveFileList();
}

void TfMain::aNewFileListExecute() {
  if (!QuerySaveChanges()) return;
  m_documentName.clear();
  ClearFileList();
  m_table.SetModified(false);
}

void TfMain::aOpenFileListExecute() {
  if (!QuerySaveChanges()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(), kListFilters, nullptr);
  if (path.isEmpty()) return;
  if (const std::optional<QString> error = LoadFileList(path)) {
    ShowError(this, QStringLiteral("Can not open file %1: %2").arg(path, *error));
  }
}

std::optional<QString> TfMain::LoadFileList(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  FileListDocument document;
  // The whole document is read before the list changes, so a failure loses nothing.
  if (std::optional<QString> error = ReadFileListDocument(file.readAll(), document)) return error;

  BeginListUpdate();
  m_table.Recreate();
  for (const FileListEntry& entry : document.files) AddFileRecord(m_table, entry.name, entry.rootDir, entry.localDir);
  m_documentName = path;
  const bool wasToFolder = IsCopyToFolder();
  const QString wasFolder = m_pDestination->FolderText();
  SetCopyToFolder(document.copyToFolder);
  if (document.copyToFolder && document.destinationDir) SetDestinationFolder(*document.destinationDir);
  // A destination that differs from the one on screen leaves the list modified.
  m_table.SetModified(wasToFolder != IsCopyToFolder() || wasFolder != m_pDestination->FolderText());
  m_recent.Add(path);
  m_table.SetCurrent(m_table.ViewRow(0));
  EndListUpdate(true);
  return std::nullopt;
}

void TfMain::OpenRecent(const QString& path) {
  if (!QuerySaveChanges()) return;
  if (LoadFileList(path)) {
    ShowError(this, QStringLiteral("Can not open file ") + path);
    m_recent.Remove(path);
  }
}

void TfMain::FillOpenedFilesMenu(QMenu* menu) {
  // Entries after the separator of the File menu, or the whole drop-down, are built anew.
  const QList<QAction*> actions = menu->actions();
  const qsizetype first = menu == m_fileMenu ? actions.indexOf(m_miSepOpenedFiles) + 1 : 0;
  for (qsizetype i = first; i < actions.size(); ++i) {
    menu->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  for (const QString& path : m_recent.MenuEntries(m_documentName)) {
    QAction* entry = menu->addAction(QString(path).replace(u'&', QStringLiteral("&&")));
    connect(entry, &QAction::triggered, this, [this, path] { OpenRecent(path); });
  }
}

void TfMain::WriteOpenedFiles() {
  if (const std::optional<QString> error = m_recent.Save(m_paths.recentPath)) {
    ShowError(this, QStringLiteral("The recent list could not be saved to \"%1\": %2").arg(m_paths.recentPath, *error));
  }
}

}  // namespace trimdesk
