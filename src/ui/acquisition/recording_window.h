// frmVentrix: the recording window. Samples come from the link driver,
// keys from the menus; every rule is in RecordingSession.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "acquisition/recording_session.h"
#include "shell/app_context.h"

class QLabel;
class QAction;
class QTimer;
class QMenuBar;

namespace lobrix::ui {

class LinkDriver;
class QtSerialPort;
class WheelPicture;

// What recording keeps for the program run: the encoder's index and the
// box's handshake outlive the window.
struct RecordingRunState {
  RecordingMemory memory;
  LinkState link;
};

class RecordingWindow : public QDialog {
  Q_OBJECT
 public:
  RecordingWindow(AppContext& ctx, RecordingRunState& run, QWidget* parent = nullptr);
  ~RecordingWindow() override;

  // Opens the test's COM port and starts reading; false when the port
  // could not be opened (the user was told).
  bool StartLink();
  // A sample as the link delivers it (tests feed them directly).
  void FeedSample(const LinkSample& sample);
  void Key(RecordKey key);

  RecordingSession& Session() { return session_; }
  QLabel* LiftReadout() const { return lift_; }
  QLabel* RotationReadout() const { return rotation_; }
  QLabel* BottomLine() const { return bottom_; }
  QAction* RecordAction() const { return record_; }
  QAction* TdcAction() const { return tdc_; }
  LobeMove Move() const { return session_.Move(); }
  WheelPicture* Wheel() const { return wheel_; }
  // Called after every run that stored the lobe, so the main screen shows
  // it while the window stays open.
  std::function<void()> lobeStored;

 protected:
  void reject() override;

 private:
  // Counts the dialogs open, so that no sample is asked for meanwhile.
  class HeldDialogs;

  QMenuBar* BuildMenus();
  void Bind();
  void Finish();

  AppContext& ctx_;
  RecordingRunState& run_;
  std::unique_ptr<HeldDialogs> dialogs_;
  RecordingSession session_;
  bool finishing_ = false;
  bool closing_ = false;
  QtSerialPort* port_ = nullptr;
  LinkDriver* driver_ = nullptr;
  QLabel* lobe_;
  QLabel* liftCaption_;
  QLabel* lift_;
  QLabel* rotation_;
  WheelPicture* wheel_ = nullptr;
  QLabel* backward_;
  QLabel* bottom_;
  QAction* record_;
  QAction* tdc_;
  QTimer* backwardTimer_;
};

// Opens the recording window for the current lobe, again for the next or
// previous lobe when it was closed with F8, F9 or the auto-advance, and
// calls `lobeChanged` after every move.
void RunRecording(QWidget* parent, AppContext& ctx, RecordingRunState& run, const std::function<void()>& lobeChanged);

}  // namespace lobrix::ui
