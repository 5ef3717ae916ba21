#include "main/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "adding/folder_scan.h"
#include "adding/folder_scan_queue.h"
#include "adding/select_dir_dialog.h"
#include "documents/file_list_document.h"
#include "files/file_rows.h"
#include "main/destination_panel.h"
#include "main/file_grid_view.h"
#include "main/status_texts.h"
#include "main/window_memory.h"
#include "options/options_dialog.h"
#include "options/settings_startup.h"
#include "run/destination_check.h"
#include "run/optimization_run.h"
#include "run/progress_window.h"
#include "util/file_dialogs.h"
#include "util/help_redirect.h"
#include "util/icons.h"
#include "util/include_slash.h"
#include "util/message_box.h"
#include "util/numbers.h"
#include "util/shell_open.h"
#include "viewer/about_box.h"
#include "viewer/source_viewer.h"

namespace trimdesk {

namespace {

// Wide enough for the status bar's counters of a list of thousands of files.
constexpr QSize kInitialSize(940, 560);
constexpr QSize kMinimumSize(400, 250);
constexpr QSize kToolIconSize(32, 32);
constexpr int kStatusRefreshMs = 200;
constexpr int kStatusPanelWidthsPx[] = {100, 100, 200, 200, 50};
constexpr int kTabStripWidthPx = 26;
constexpr int kSplitterWidthPx = 3;
// A scan hands the grid its rows in batches; between them the window repaints.
constexpr int kScanBatchFiles = 1000;
const QString kHelpFile = QStringLiteral("Trimcore.html");
const char* const kHelpKeywordProperty = "helpKeyword";

}  // namespace

TfMain::TfMain(const AppPaths& paths, QWidget* parent)
    : QMainWindow(parent), m_paths(paths), m_documents(paths, m_table, *this) {
  resize(kInitialSize);
  setMinimumSize(kMinimumSize);
  // The program's icon, for this window and for every dialog it opens.
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(AppIcon(QStringLiteral("trimlet")));
  setWindowIcon(QApplication::windowIcon());
  CreateClientArea();
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();

  m_panel->Log(QStringLiteral("Start FormCreate"));
  // The table and its sort orders exist from construction.
  m_panel->Log(QStringLiteral("Before CreateDataSet"));
  m_panel->Log(QStringLiteral("After CreateDataSet"));

  // Each file dialog starts where the user last chose a file with it.
  SetDialogFoldersFile(m_paths.dataFolder + QStringLiteral("dialogs.ini"));
  m_options = new TfOptions(this);
  SettingsStart settings = StartSettings(m_paths.settingsPath);
  m_options->SetValues(settings.values);
  m_startupMessage = settings.message;

  setAcceptDrops(true);
  SetCopyToFolder(true);
  SetDestinationFolder(m_options->DefaultDestination());
  RestoreWindowMemory();
  m_lastDestination = {IsCopyToFolder(), FolderText()};
  m_panel->SetStoredWidth(std::max(m_options->DestWidth(), kPanelMinWidth));
  m_panel->SlideOut(true);
  UpdateOptimizeAction();
  m_table.SetModified(false);
  m_panel->Log(QStringLiteral("Finish form create"));

  SetView(FileView::kAll);
  m_runWindow = false;

  m_scans = new FolderScanQueue([this](const QString& name, const QString& root,
                                       const QString& local) { AddFileRecord(m_table, name, root, local); },
                                kScanBatchFiles, this);
  connect(m_scans, &FolderScanQueue::ScanStarted, this, [this] { m_scanCurrent = m_table.Current(); });
  connect(m_scans, &FolderScanQueue::StepStarting, this, &TfMain::BeginListUpdate);
  connect(m_scans, &FolderScanQueue::StepEnded, this, [this](bool scanDone, int filesFound) {
    EndListUpdate(m_scanCurrent);
    m_statusPanels[0]->setText(scanDone ? QString() : QStringLiteral("Adding files: %1").arg(filesFound));
    RefreshStatus();
  });
  connect(m_scans, &FolderScanQueue::Finished, this, [this] { SetScanning(false); });

  auto* statusTimer = new QTimer(this);
  connect(statusTimer, &QTimer::timeout, this, &TfMain::RefreshStatus);
  statusTimer->start(kStatusRefreshMs);
  RefreshStatus();
}

TfMain::~TfMain() {
  // A run window still open (a test, or an ended run never closed) goes before its run.
  delete m_progress;
}

// ---- construction ----

void TfMain::CreateClientArea() {
  m_grid = new FileGridView(m_table);
  m_grid->setProperty(kHelpKeywordProperty, QString::fromLatin1(kHelpFileList));
  connect(m_grid, &QTableView::doubleClicked, this, [this] { gFilesDblClick(); });
  connect(m_grid, &QTableView::customContextMenuRequested, this, &TfMain::pmFilesPopup);

  m_panel = new DestinationPanel;
  m_panel->setProperty(kHelpKeywordProperty, QString::fromLatin1(kHelpDestination));
  connect(m_panel, &DestinationPanel::DestinationChanged, this, [this] {
    // A click on the choice already made, or the same text again, changes nothing a user would save.
    const std::pair<bool, QString> now{IsCopyToFolder(), FolderText()};
    if (now == m_lastDestination) return;
    m_lastDestination = now;
    m_table.SetModified(true);
  });
  connect(m_panel, &DestinationPanel::WidthStored, this, &TfMain::StoreDestinationWidth);

  m_splitter = new QSplitter(Qt::Horizontal);
  m_splitter->addWidget(m_grid);
  m_splitter->addWidget(m_panel);
  m_splitter->setStretchFactor(0, 1);
  m_splitter->setStretchFactor(1, 0);
  m_splitter->setCollapsible(0, false);
  m_splitter->setCollapsible(1, false);
  m_splitter->setHandleWidth(kSplitterWidthPx);
  m_splitter->setOpaqueResize(false);  // drawn as a line while dragged, moved once on release
  connect(m_splitter, &QSplitter::splitterMoved, m_panel, &DestinationPanel::StoreWidth);

  m_tcDestination = new QTabBar;
  m_tcDestination->setShape(QTabBar::RoundedEast);
  m_tcDestination->addTab(QStringLiteral("Destination"));
  m_tcDestination->setFocusPolicy(Qt::NoFocus);
  m_tcDestination->setFixedWidth(kTabStripWidthPx);
  m_tcDestination->setToolTip(QStringLiteral("Where optimized files go"));
  // Every click counts, also on the tab that already looks selected.
  connect(m_tcDestination, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0) m_panel->SlideIn();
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

  m_grid->installEventFilter(this);
}

void TfMain::CreateActions() {
  using Handler = void (TfMain::*)();
  using Keys = QList<QKeySequence>;
  const struct {
    ActionSpec spec;
    Handler handler;
  } kActions[] = {
      {{&MainActions::newFileList, "aNewFileList", "&New", "New file list", "document-new", Keys{Qt::CTRL | Qt::Key_N}},
       &TfMain::aNewFileListExecute},
      {{&MainActions::openFileList, "aOpenFileList", "&Open", "Open file list", "document-open",
        Keys{Qt::CTRL | Qt::Key_O}},
       &TfMain::aOpenFileListExecute},
      {{&MainActions::saveFileList, "aSaveFileList", "&Save", "Save file list", "document-save",
        Keys{Qt::CTRL | Qt::Key_S}},
       &TfMain::aSaveFileListExecute},
      {{&MainActions::saveAs, "aSaveAs", "Save As", "Save As", "document-save-as", Keys{}}, &TfMain::aSaveAsExecute},
      {{&MainActions::addFiles, "aAddFiles", "&Add Files", "Add Files", "list-add", Keys{Qt::ALT | Qt::Key_Insert}},
       &TfMain::aAddFilesExecute},
      {{&MainActions::addDir, "aAddDir", "Add &Folder", "Add folder", "add-folder",
        Keys{Qt::CTRL | Qt::Key_Insert, Qt::CTRL | Qt::Key_Plus}},
       &TfMain::aAddDirExecute},
      {{&MainActions::options, "aOptions", "Options", "Options", "preferences-system", Keys{}},
       &TfMain::aOptionsExecute},
      {{&MainActions::exit, "aExit", "E&xit", "Exit", "system-log-out", Keys{}}, &TfMain::aExitExecute},
      {{&MainActions::undo, "aUndo", "&Undo", "Put back the files removed last", "edit-undo",
        Keys{Qt::CTRL | Qt::Key_Z}},
       &TfMain::aUndoExecute},
      {{&MainActions::clearList, "aClearList", "&Clear List", "Clear list", "edit-clear",
        Keys{Qt::CTRL | Qt::Key_Delete}},
       &TfMain::aClearListExecute},
      {{&MainActions::clearSelection, "aClearSelection", "&Delete Selected Files", "Delete selected files",
        "remove-files", Keys{Qt::Key_Delete}},
       &TfMain::aClearSelectionExecute},
      {{&MainActions::selectAll, "aSelectAll", "&Select All", "Select all", "edit-select-all", Keys{}},
       &TfMain::aSelectAllExecute},
      {{&MainActions::optimize, "aOptimize", "&Optimize", "Optimize", "trimlet-optimize", Keys{Qt::CTRL | Qt::Key_P}},
       &TfMain::aOptimizeExecute},
      // Nothing to restore from: no backups are made, so the action stays hidden.
      {{&MainActions::restore, "aRestore", "&Restore", "Restore", "", Keys{Qt::CTRL | Qt::Key_R}}, nullptr},
      {{&MainActions::refresh, "aRefresh", "&Refresh", "Measure the files again; failed files can be optimized again",
        "view-refresh", Keys{Qt::Key_F5}},
       &TfMain::aRefreshExecute},
      {{&MainActions::viewOriginal, "aViewOriginal", "View original source", "View original source", "", Keys{}},
       &TfMain::aViewOriginalExecute},
      {{&MainActions::viewOptimized, "aViewOptimized", "View optimized source", "View optimized source", "", Keys{}},
       &TfMain::aViewOptimizedExecute},
      {{&MainActions::openOriginal, "aOpenOriginal", "Open original file", "Open original file", "", Keys{}},
       &TfMain::aOpenOriginalExecute},
      {{&MainActions::openOptimized, "aOpenOptimized", "Open optimized source", "Open optimized source", "", Keys{}},
       &TfMain::aOpenOptimizedExecute},
      {{&MainActions::helpTopics, "aHelpTopics", "Help &Topics", "Topic", "help-browser", Keys{}},
       &TfMain::aHelpTopicsExecute},
      {{&MainActions::about, "aAbout", "&About", "About", "dialog-information", Keys{}}, &TfMain::aAboutExecute},
  };
  // The actions belong to the client area: their shortcuts work wherever the
  // focus is in the window, and rest while a folder scan disables the area.
  QWidget* client = centralWidget();
  for (const auto& row : kActions) {
    QAction* action = MakeAction(client, row.spec);
    m_actions.*row.spec.member = action;
    // Any action about to run first lets the destination panel slide out.
    connect(action, &QAction::triggered, this, [this] { m_panel->SlideOut(false); });
    if (row.handler) connect(action, &QAction::triggered, this, row.handler);
  }
  m_actions.restore->setVisible(false);

  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), client);
  connect(f1, &QShortcut::activated, this, &TfMain::FormKeyDownF1);
}

void TfMain::CreateMenus() {
  const MainActions& a = m_actions;
  m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  m_fileMenu->addActions({a.newFileList, a.openFileList, a.saveFileList, a.saveAs});
  m_fileMenu->addSeparator();
  m_fileMenu->addActions({a.addFiles, a.addDir});
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(a.options);
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(a.exit);
  m_miSepOpenedFiles = m_fileMenu->addSeparator();
  connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { FillOpenedFilesMenu(m_fileMenu); });

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("mEdit"));
  edit->addAction(a.undo);
  edit->addSeparator();
  edit->addActions({a.clearList, a.clearSelection});
  edit->addSeparator();
  edit->addAction(a.selectAll);

  QMenu* actions = menuBar()->addMenu(QStringLiteral("&Actions"));
  actions->setObjectName(QStringLiteral("mActions"));
  actions->addActions({a.optimize, a.restore, a.refresh});

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("mView"));
  m_viewGroup = new QActionGroup(this);
  const struct {
    const char* name;
    const char* caption;
    QKeySequence key;
    FileView view;
  } kViews[] = {// Alt with the item's own letter, where no letter of the menu bar's titles is taken.
                {"miAllFiles", "A&ll Files", QKeySequence(Qt::ALT | Qt::Key_L), FileView::kAll},
                {"miNotProcess", "&Not Processed Files", QKeySequence(Qt::ALT | Qt::Key_N), FileView::kNotProcessed},
                {"miProcess", "&Processed Files", QKeySequence(Qt::ALT | Qt::Key_P), FileView::kProcessed},
                {"miError", "E&rror Files", QKeySequence(Qt::ALT | Qt::Key_R), FileView::kError}};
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

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addActions({a.helpTopics, a.about});

  m_pmFiles = new QMenu(this);
  m_pmFiles->addActions({a.viewOriginal, a.viewOptimized});
  m_pmFiles->addSeparator();
  m_pmFiles->addActions({a.openOriginal, a.openOptimized});
  m_pmFiles->addSeparator();
  m_pmFiles->addActions({a.selectAll, a.clearList, a.clearSelection, a.undo});
}

void TfMain::CreateToolBar() {
  const MainActions& a = m_actions;
  m_tbMain = addToolBar(QStringLiteral("Main"));
  m_tbMain->setObjectName(QStringLiteral("tbMain"));
  m_tbMain->setMovable(false);
  m_tbMain->setFloatable(false);
  m_tbMain->setIconSize(kToolIconSize);
  m_tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_tbMain->setContextMenuPolicy(Qt::PreventContextMenu);
  m_tbMain->addAction(a.newFileList);
  m_pmOpenedFiles = new QMenu(this);
  auto* openButton = new QToolButton;
  openButton->setDefaultAction(a.openFileList);
  openButton->setMenu(m_pmOpenedFiles);
  connect(m_pmOpenedFiles, &QMenu::aboutToShow, this, [this] { FillOpenedFilesMenu(m_pmOpenedFiles); });
  openButton->setPopupMode(QToolButton::MenuButtonPopup);
  openButton->setIconSize(kToolIconSize);
  openButton->setAutoRaise(true);
  m_tbMain->addWidget(openButton);
  m_tbMain->addAction(a.saveFileList);
  m_tbMain->addSeparator();
  m_tbMain->addActions({a.optimize, a.options, a.clearSelection});
  m_tbMain->addSeparator();
  m_tbMain->addActions({a.addFiles, a.addDir, a.refresh});
  m_tbMain->installEventFilter(this);
}

void TfMain::CreateStatusBar() {
  statusBar()->setSizeGripEnabled(true);
  const QList<QStringList> widest = WidestCounterTexts();
  for (size_t i = 0; i < m_statusPanels.size(); ++i) {
    auto* label = new QLabel;
    // A counter is as wide as its widest text from the start: a scan that adds
    // thousands of files changes its text, never the status bar's layout.
    int width = kStatusPanelWidthsPx[i];
    for (const QString& text : widest[qsizetype(i)]) {
      label->setText(text);
      width = std::max(width, label->sizeHint().width());
    }
    label->setMinimumWidth(width);
    label->clear();
    label->setObjectName(QStringLiteral("statusPanel%1").arg(i));
    m_statusPanels[i] = label;
    // The hint panel takes what the four counters leave.
    if (i == 0) {
      statusBar()->addWidget(label, 1);
    } else {
      statusBar()->addPermanentWidget(label);
    }
  }
}

// ---- the file table and the grid ----

void TfMain::BeginListUpdate() { m_grid->BeginUpdate(); }

void TfMain::EndListUpdate(FileTable::RowId rememberedRow) {
  // Optimize follows every change of the list, so rows that wait always find it enabled.
  UpdateOptimizeAction();
  // Undo too, so that Ctrl+Z works straight after a Delete.
  if (!m_runWindow) UpdateListActions();
  m_grid->EndUpdate(rememberedRow);
}

void TfMain::UpdateOptimizeAction() { m_actions.optimize->setEnabled(m_table.ViewHasState(kStateNotProcessed)); }

void TfMain::SetView(FileView view) {
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  m_table.SetView(view);
  EndListUpdate(current);
  m_viewItems[int(view)]->setChecked(true);
}

// ---- status bar and caption ----

void TfMain::RefreshStatus() {
  SetCounterText(1, SelectionInfoText(m_table.ViewCount(), m_table.SelectionCount()));
  if (!m_runWindow) UpdateListActions();
  if (m_table.TakeTotalsChanged()) ShowTotals();
  const QString caption = CaptionText(m_documents.Name());
  if (windowTitle() != caption) setWindowTitle(caption);
}

void TfMain::UpdateListActions() {
  const bool hasRows = m_table.ViewCount() > 0;
  for (QAction* action : {m_actions.selectAll, m_actions.clearSelection, m_actions.clearList}) {
    action->setEnabled(hasRows);
  }
  m_actions.saveFileList->setEnabled(m_table.Modified());
  m_actions.undo->setEnabled(m_undo.CanUndo(m_table));
}

void TfMain::ShowTotals() {
  const FileTotals totals = m_table.Totals();
  SetCounterText(2, OriginalTotalsText(totals));
  SetCounterText(3, OptimizedTotalsText(totals));
  SetCounterText(4, RatioText(totals));
}

void TfMain::SetCounterText(int index, const QString& text) {
  QLabel* panel = m_statusPanels[size_t(index)];
  if (panel->text() == text) return;
  panel->setText(text);
  // Past a million files a counter's text outgrows its panel: the panel grows
  // with it, and the window's smallest width with the status bar, widening the window.
  if (panel->sizeHint().width() <= panel->minimumWidth()) return;
  panel->setMinimumWidth(panel->sizeHint().width());
  // The status bar's rows are layouts within its layout, which keep their sizes until told.
  std::vector<QLayout*> layouts{statusBar()->layout()};
  while (!layouts.empty()) {
    QLayout* layout = layouts.back();
    layouts.pop_back();
    layout->invalidate();
    for (int item = 0; item < layout->count(); ++item) {
      if (QLayout* inner = layout->itemAt(item)->layout()) layouts.push_back(inner);
    }
  }
  setMinimumWidth(std::max(kMinimumSize.width(), statusBar()->minimumSizeHint().width()));
}

// ---- destination panel ----

bool TfMain::IsCopyToFolder() const { return m_panel->IsCopyToFolder(); }
QString TfMain::FolderText() const { return m_panel->FolderText(); }
void TfMain::SetCopyToFolder(bool toFolder) { m_panel->SetCopyToFolder(toFolder); }
void TfMain::SetDestinationFolder(const QString& path) { m_panel->SetDestinationFolder(path); }

void TfMain::StoreDestinationWidth(int width) {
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
  if (IsCopyToFolder() && m_panel->GetDestinationFolder().trimmed().isEmpty()) {
    ShowError(this, QStringLiteral("Choose a destination folder, or process files to themselves."));
    m_panel->SlideIn();
    return;
  }
  if (IsCopyToFolder() && !DestinationAccepted()) return;
  StartRun();
}

bool TfMain::DestinationAccepted() {
  const QString folder = m_panel->GetDestinationFolder();
  // Said once here rather than once for every file by the run.
  if (const std::optional<QString> problem = DestinationWriteProblem(folder)) {
    ShowError(this, *problem);
    m_panel->SlideIn();
    return false;
  }
  std::vector<FileTable::RowId> rows;
  for (FileTable::RowId id : m_table.AllRows()) {
    if (m_table.Find(id)->state == kStateNotProcessed) rows.push_back(id);
  }
  const DestinationClash clash = CheckDestinationClash(m_table, rows, folder);
  if (clash.refusal) {
    ShowError(this, *clash.refusal);
    return false;
  }
  // Yes overwrites originals: Enter must not say it.
  if (clash.warning && AskYesNo(this, *clash.warning, Answer::kNo) != Answer::kYes) {
    m_panel->SlideIn();
    return false;
  }
  return true;
}

void TfMain::StartRun() {
  m_results.Clear();
  const BuiltFileList built =
      BuildFileListDocument(m_paths.settingsPath, m_table, true, IsCopyToFolder(), m_panel->GetDestinationFolder());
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
  EndListUpdate(current);
  m_sentRows.clear();
  m_run.reset();
  m_runWindow = false;
}

TfProgress* TfMain::Progress() const { return m_progress; }

bool TfMain::Running() const { return m_running || (m_run && m_run->Running()); }

void TfMain::aRefreshExecute() {
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  RefreshSizes(m_table, IsCopyToFolder(), m_panel->FolderText());
  EndListUpdate(current);
}

void TfMain::aHelpTopicsExecute() { OpenHelp(QString()); }

void TfMain::OpenHelp(const QString& keyword) { ShellOpenFile(this, kHelpFile, m_paths.programFolder, keyword); }

void TfMain::FormKeyDownF1() {
  // The part of the guide of the focused control, or of the nearest area around it that has one.
  QString keyword;
  for (const QWidget* widget = QApplication::focusWidget(); widget && keyword.isEmpty();
       widget = widget->parentWidget()) {
    keyword = widget->property(kHelpKeywordProperty).toString();
  }
  OpenHelp(keyword);
}

void TfMain::aViewOriginalExecute() { ShowRowSource(false); }

void TfMain::aViewOptimizedExecute() { ShowRowSource(true); }

void TfMain::ShowRowSource(bool optimized) {
  const FileRecord* record = m_table.Find(m_table.Current());
  if (!record) return;
  const QString original = OriginalFilePath(*record);
  const QString result = OptimizedFilePath(*record, IsCopyToFolder(), m_panel->FolderText());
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
    const QString folder = IsCopyToFolder() ? IncludeSlash(m_panel->FolderText()) + record->localPath : record->path;
    ShellOpenFile(this, record->fileName, folder);
  }
}

void TfMain::gFilesDblClick() {
  if (m_table.ViewCount() == 0) return;
  if (const FileRecord* record = m_table.Find(m_table.Current())) ShellOpenFile(this, record->fileName, record->path);
}

void TfMain::pmFilesPopup(const QPoint& position) {
  const QModelIndex index = m_grid->indexAt(position);
  // The row under the mouse becomes current: the four file actions work on it.
  if (index.isValid() && !m_table.IsSelected(m_grid->RowIdAt(index.row()))) m_grid->selectRow(index.row());
  if (index.isValid()) m_grid->setCurrentIndex(index);
  const FileRecord* record = index.isValid() ? m_table.Find(m_grid->RowIdAt(index.row())) : nullptr;
  const FileActions offered = ActionsForRow(record, IsCopyToFolder());
  m_actions.viewOriginal->setEnabled(offered.viewOriginal);
  m_actions.viewOptimized->setEnabled(offered.viewOptimized);
  m_actions.openOriginal->setEnabled(offered.openOriginal);
  m_actions.openOptimized->setEnabled(offered.openOptimized);
  m_pmFiles->popup(m_grid->viewport()->mapToGlobal(position));
}

// ---- events ----

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
  // Focus that comes back with the window's activation (a message box closed) is no move of the user's.
  if (watched == m_grid && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
    m_panel->SlideOut(false);
  }
  if (watched == m_tbMain && event->type() == QEvent::MouseButtonPress) m_panel->SlideOut(true);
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

void TfMain::showEvent(QShowEvent* event) {
  // The window is never narrower than its status bar, whose size grip shows
  // with the window: only now is the bar's smallest width known.
  setMinimumWidth(std::max(kMinimumSize.width(), statusBar()->minimumSizeHint().width()));
  QMainWindow::showEvent(event);
}

void TfMain::closeEvent(QCloseEvent* event) {
  // An open run window still holds results that the list has not received.
  if (Running() || Scanning() || m_runWindow) {
    Beep();
    event->ignore();
    return;
  }
  if (!m_documents.QuerySaveChanges()) {
    event->ignore();
    return;
  }
  m_documents.WriteRecent();
  SaveWindowMemory();
  event->accept();
}

QString TfMain::WindowMemoryPath() const { return m_paths.dataFolder + QLatin1String(kWindowMemoryFile); }

void TfMain::RestoreWindowMemory() {
  const WindowMemory memory = ReadWindowMemory(WindowMemoryPath());
  if (memory.copyToFolder) SetCopyToFolder(*memory.copyToFolder);
  if (memory.destinationFolder) SetDestinationFolder(*memory.destinationFolder);
  if (!memory.geometry.isEmpty()) restoreGeometry(memory.geometry);
  QHeaderView* header = m_grid->horizontalHeader();
  // The stretching File column takes what the others leave.
  for (int column = 0; column < std::min<int>(int(memory.columnWidths.size()), header->count()); ++column) {
    if (header->sectionResizeMode(column) == QHeaderView::Interactive) {
      header->resizeSection(column, memory.columnWidths[column]);
    }
  }
}

void TfMain::SaveWindowMemory() {
  WindowMemory memory;
  memory.copyToFolder = IsCopyToFolder();
  memory.destinationFolder = FolderText();
  memory.geometry = saveGeometry();
  const QHeaderView* header = m_grid->horizontalHeader();
  for (int column = 0; column < header->count(); ++column) memory.columnWidths << header->sectionSize(column);
  // Forgetting the window's place is no reason to keep the program open.
  (void)WriteWindowMemory(WindowMemoryPath(), memory);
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
  EndListUpdate(current);
}

void TfMain::AddDirectory(const QString& root, const QStringList& patterns) {
  SetScanning(true);
  m_scans->Enqueue(root, patterns);
}

bool TfMain::Scanning() const { return m_scans->Busy(); }

void TfMain::SetScanning(bool scanning) {
  // The menus, the toolbar and the client area with the actions' shortcuts rest while files are added.
  menuBar()->setEnabled(!scanning);
  centralWidget()->setEnabled(!scanning);
  m_tbMain->setEnabled(!scanning);
}

void TfMain::ClearList() {
  BeginListUpdate();
  m_table.Recreate();
  EndListUpdate();
}

void TfMain::aClearListExecute() {
  // One misclick must not cost a long list: Clear List asks first.
  if (m_table.RowCount() == 0) return;
  const QString question =
      m_table.RowCount() == 1
          ? QStringLiteral("Remove the one file from the list?")
          : QStringLiteral("Remove all %1 from the list?").arg(CountText(m_table.RowCount(), "file", "files"));
  if (AskYesNo(this, question, Answer::kNo) != Answer::kYes) return;
  BeginListUpdate();
  m_undo.RemoveAll(m_table);
  EndListUpdate();
}

void TfMain::aUndoExecute() {
  // A run window still owns the rows it sent.
  if (m_runWindow) return;
  BeginListUpdate();
  m_undo.Undo(m_table);
  EndListUpdate(m_table.Current());
}

void TfMain::aAddFilesExecute() {
  AddFilePaths(AskOpenFileNames(this, QStringLiteral("Select files"),
                                QStringLiteral("HTML files (*.html *.htm);;All files (*)")));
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
  m_undo.DeleteSelected(m_table);
  EndListUpdate(m_table.Current());
}

void TfMain::aSelectAllExecute() {
  const FileTable::RowId current = m_table.Current();
  BeginListUpdate();
  m_table.SelectAllInView();
  EndListUpdate(current);
}

// ---- list documents and the recent list ----

void TfMain::OpenArguments(const QStringList& arguments) {
  // A file manager starts the program with the document double-clicked.
  if (arguments.size() < 2) return;
  const QString path = arguments.at(1);
  if (const std::optional<QString> error = m_documents.Load(path)) {
    ShowError(this, QStringLiteral("Cannot open file %1: %2").arg(path, *error));
  }
}

void TfMain::aNewFileListExecute() { m_documents.New(); }

void TfMain::aOpenFileListExecute() { m_documents.Open(); }

void TfMain::aSaveFileListExecute() { m_documents.Save(); }

void TfMain::aSaveAsExecute() { m_documents.SaveAs(); }

void TfMain::aExitExecute() { close(); }

void TfMain::FillOpenedFilesMenu(QMenu* menu) {
  // Entries after the separator of the File menu, or the whole drop-down, are built anew.
  const QList<QAction*> actions = menu->actions();
  const qsizetype first = menu == m_fileMenu ? actions.indexOf(m_miSepOpenedFiles) + 1 : 0;
  for (qsizetype i = first; i < actions.size(); ++i) {
    menu->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  for (const QString& path : m_documents.Recent().MenuEntries(m_documents.Name())) {
    QAction* entry = menu->addAction(QString(path).replace(u'&', QStringLiteral("&&")));
    connect(entry, &QAction::triggered, this, [this, path] { m_documents.OpenRecent(path); });
  }
}

}  // namespace trimdesk
