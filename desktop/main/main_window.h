// The main window: the file grid, the destination panel, menus, toolbar and
// status bar, and the actions that reach every other window. The work lives
// in the pieces it holds: the grid view, the panel, the list documents, the
// folder scans and the run.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "documents/list_documents.h"
#include "files/file_table.h"
#include "main/list_undo.h"
#include "main/main_actions.h"
#include "run/results_list.h"
#include "util/app_paths.h"

class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QTabBar;
class QToolBar;

namespace trimdesk {

class DestinationPanel;
class FileGridView;
class FolderScanQueue;
class OptimizationRun;
class TfOptions;
class TfProgress;

class TfMain : public QMainWindow, private ListDocumentHost {
  Q_OBJECT

 public:
  explicit TfMain(const AppPaths& paths, QWidget* parent = nullptr);
  ~TfMain() override;

  // What start-up has to tell the user (settings that could not be read), shown once the window is up.
  QString StartupMessage() const { return m_startupMessage; }

  FileTable& Table() { return m_table; }
  FileGridView* Grid() const { return m_grid; }
  DestinationPanel* Panel() const { return m_panel; }
  TfOptions* Options() const { return m_options; }
  const MainActions& Actions() const { return m_actions; }
  ListDocuments& Documents() { return m_documents; }
  const ListUndo& Undo() const { return m_undo; }
  QLabel* StatusPanel(int index) const { return m_statusPanels[size_t(index)]; }

  // Batch changes of the table: display updates suspended until EndListUpdate.
  void BeginListUpdate() override;
  void EndListUpdate(FileTable::RowId rememberedRow = FileTable::kNoRow) override;
  void UpdateOptimizeAction();
  void SetView(FileView view);

  // The caption, the status texts and the list actions, as the 200 ms timer refreshes them.
  void RefreshStatus();

  // Queues a scan of the files below root that match patterns; the grid fills between batches.
  void AddDirectory(const QString& root, const QStringList& patterns);
  // Whether folder scans are still adding files; the window refuses to close meanwhile.
  bool Scanning() const;
  void AddFilePaths(const QStringList& paths);
  // Opens the list document the program's arguments name after the program itself, if any.
  void OpenArguments(const QStringList& arguments);
  void ClearList() override;

  // Whether a run's worker is active; the window refuses to close meanwhile.
  bool Running() const;
  void SetRunning(bool running) { m_running = running; }
  // A run was started and its progress window is open, its results not yet applied.
  bool RunWindowOpen() const { return m_runWindow; }
  TfProgress* Progress() const;
  const TFilesList& Results() const { return m_results; }
  // Writes the results into the file table and gives the window back to the user.
  void EndRun();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The list documents' view of the window.
  QWidget* DialogParent() override { return this; }
  bool IsCopyToFolder() const override;
  QString FolderText() const override;
  void SetCopyToFolder(bool toFolder) override;
  void SetDestinationFolder(const QString& path) override;

  void CreateClientArea();
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();

  void ShowTotals();
  // Shows a counter of the status bar (panels 1 to 4).
  void SetCounterText(int index, const QString& text);
  void UpdateListActions();
  void StoreDestinationWidth(int width);
  void SaveSettings();
  void SetScanning(bool scanning);

  void aNewFileListExecute();
  void aOpenFileListExecute();
  void aSaveFileListExecute();
  void aSaveAsExecute();
  void aAddFilesExecute();
  void aAddDirExecute();
  void aOptionsExecute();
  void aExitExecute();
  void aUndoExecute();
  void aClearListExecute();
  void aClearSelectionExecute();
  void aSelectAllExecute();
  void aOptimizeExecute();
  // Checks a run's destination folder and says what is wrong once; false refuses the run.
  // The destination, place, size and column widths kept from one start to the next.
  QString WindowMemoryPath() const;
  void RestoreWindowMemory();
  void SaveWindowMemory();
  bool DestinationAccepted();
  void StartRun();
  void aRefreshExecute();
  void aViewOriginalExecute();
  void aViewOptimizedExecute();
  void ShowRowSource(bool optimized);
  void aOpenOriginalExecute();
  void aOpenOptimizedExecute();
  void aHelpTopicsExecute();
  void aAboutExecute();
  void OpenHelp(const QString& keyword);
  void FormKeyDownF1();
  void gFilesDblClick();
  void pmFilesPopup(const QPoint& position);
  void FillOpenedFilesMenu(QMenu* menu);

  AppPaths m_paths;
  QString m_startupMessage;
  FileTable m_table;
  ListUndo m_undo;
  ListDocuments m_documents;
  MainActions m_actions;
  FileGridView* m_grid = nullptr;
  TfOptions* m_options = nullptr;

  DestinationPanel* m_panel = nullptr;
  QSplitter* m_splitter = nullptr;
  QTabBar* m_tcDestination = nullptr;

  QToolBar* m_tbMain = nullptr;
  QMenu* m_fileMenu = nullptr;
  QMenu* m_pmOpenedFiles = nullptr;
  QMenu* m_pmFiles = nullptr;
  QAction* m_miSepOpenedFiles = nullptr;
  QActionGroup* m_viewGroup = nullptr;
  std::array<QAction*, 4> m_viewItems = {};
  std::pair<bool, QString> m_lastDestination;  // copy to folder, folder text
  std::array<QLabel*, 5> m_statusPanels = {};

  FolderScanQueue* m_scans = nullptr;
  FileTable::RowId m_scanCurrent = FileTable::kNoRow;  // the current row when the running scan started
  bool m_runWindow = false;
  bool m_running = false;
  std::unique_ptr<OptimizationRun> m_run;
  QPointer<TfProgress> m_progress;
  // Emptied when a run starts, so every row gets the result of its latest run.
  TFilesList m_results;
  std::vector<FileTable::RowId> m_sentRows;
};

}  // namespace trimdesk
