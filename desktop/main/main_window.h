// The main window: the file list in a grid, the destination panel, menus,
// toolbar and status bar, and the actions that reach every other window.
#pragma once

#include <memory>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "documents/recent_list.h"
#include "documents/save_changes.h"
#include "main/destination_slide.h"
#include "main/file_table.h"
#include "run/results_list.h"
#include "util/app_paths.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QTabBar;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

namespace trimdesk {

class DestinationPanel;
class FileTableModel;
class OptimizationRun;
class TfOptions;
class TfProgress;

class TfMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfMain(const AppPaths& paths, QWidget* parent = nullptr);
  ~TfMain() override;

  // What start-up has to tell the user (settings that could not be read), shown once the window is up.
  QString StartupMessage() const { return m_startupMessage; }

  FileTable& Table() { return m_table; }
  QTableView* Grid() const { return m_gFiles; }
  DestinationPanel* Panel() const { return m_pDestination; }
  TfOptions* Options() const { return m_options; }
  const AppPaths& Paths() const { return m_paths; }
  QLabel* StatusPanel(int index) const { return m_statusPanels[size_t(index)]; }
  DestinationSlide& Slide() { return m_slide; }
  QAction* Action(const QString& objectName) const;

  // Batch changes of the table: display updates suspended until EndListUpdate.
  void BeginListUpdate();
  void EndListUpdate(bool refreshOptimize, FileTable::RowId rememberedRow = FileTable::kNoRow);
  void UpdateOptimizeAction();
  void SetView(FileView view);
  void Log(const QString& text);

  bool IsCopyToFolder() const;
  QString GetDestinationFolder() const;
  void SetCopyToFolder(bool toFolder);
  void SetDestinationFolder(const QString& path);
  void HideDestination(bool atOnce);
  void ShowDestination();
  void StoreDestinationWidth();

  // The caption, the status texts and the list actions, as the 200 ms timer refreshes them.
  void timerTimer();
  void SortByColumn(int column);

  // List documents and the recent list.
  SaveResult SaveFileList();
  // Reads a list document into the table; on failure the list stays as it was and the reason is returned.
  std::optional<QString> LoadFileList(const QString& path);
  bool QuerySaveChanges();
  void OpenRecent(const QString& path);
  RecentList& Recent() { return m_recent; }
  void ClearFileList();
  // Adds the files below root that match patterns, refreshing the grid between batches.
  void AddDirectory(const QString& root, const QStringList& patterns);
  void AddFilePaths(const QStringList& paths);

  QString DocumentName() const { return m_documentName; }
  void SetDocumentName(const QString& name) { m_documentName = name; }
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
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateClientArea();
  void ConfigureGrid();
  QAction* MakeAction(const char* objectName, const QString& caption, const QString& hint, const QString& icon,
                      const QList<QKeySequence>& keys);
  void OnAction(QAction* action, void (TfMain::*handler)());

  void PushSelectionToGrid();
  void GridSelectionChanged();
  void ShowSortMarker();
  void ShowTotals();
  void UpdateListActions();
  void SlideTimerTick();
  void SetPanelWidth(int width);
  int PanelWidth() const;
  void SaveSettings();

  void aOptionsExecute();
  void aOptimizeExecute();
  void StartRun();
  void aRefreshExecute();
  void aHelpTopicsExecute();
  void aViewOriginalExecute();
  void aViewOptimizedExecute();
  void ShowRowSource(bool optimized);
  void aAboutExecute();
  void aOpenOriginalExecute();
  void aOpenOptimizedExecute();
  void OpenHelp(const QString& keyword);
  void gFilesDblClick();
  void pmFilesPopup(const QPoint& position);
  void FormKeyDownF1();
  void aNewFileListExecute();
  void aOpenFileListExecute();
  void aSaveAsExecute();
  void aAddFilesExecute();
  void aAddDirExecute();
  void aClearSelectionExecute();
  void aSelectAllExecute();
  void FillOpenedFilesMenu(QMenu* menu);
  void WriteOpenedFiles();

  AppPaths m_paths;
  QString m_startupMessage;
  FileTable m_table;
  FileTableModel* m_model = nullptr;
  QTableView* m_gFiles = nullptr;
  TfOptions* m_options = nullptr;

  DestinationPanel* m_pDestination = nullptr;
  QSplitter* m_splitter = nullptr;
  QTabBar* m_tcDestination = nullptr;
  DestinationSlide m_slide;
  QTimer* m_slideTimer = nullptr;
  int m_slideWidth = 0;  // the width the slide last gave the panel

  QToolBar* m_tbMain = nullptr;
  QToolButton* m_openButton = nullptr;
  QMenu* m_fileMenu = nullptr;
  QMenu* m_pmOpenedFiles = nullptr;
  QMenu* m_pmFiles = nullptr;
  QAction* m_miSepOpenedFiles = nullptr;
  QActionGroup* m_viewGroup = nullptr;
  QAction* m_viewItems[4] = {};
  std::array<QLabel*, 5> m_statusPanels = {};
  QTimer* m_statusTimer = nullptr;

  QString m_documentName;
  RecentList m_recent;
  bool m_scanning = false;
  bool m_runWindow = false;
  bool m_running = false;
  std::unique_ptr<OptimizationRun> m_run;
  QPointer<TfProgress> m_progress;
  // Emptied when a run starts, so every row gets the result of its latest run.
  TFilesList m_results;
  std::vector<FileTable::RowId> m_sentRows;
  bool m_pushingSelection = false;
};

}  // namespace trimdesk
