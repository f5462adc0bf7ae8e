// The "Lifter/Follower Details" screen (menu 10) and the "Virtual Follower"
// animation of one lobe's valve train.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "analysis/follower_animation.h"
#include "shell/app_context.h"
#include "shell/follower_flow.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;

namespace lobrix::ui {

class InputScreenControls;

// The three calculate buttons of a tab (cam pad, valve pad, cam location:
// pairs 0, 1, 2) hand the pair's angle and distance to the angle-and-distance
// menus; the new pair comes back, or nullopt when cancelled.
using AngleDistanceHook =
    std::function<std::optional<std::pair<double, double>>(int pair, double angle, double distance)>;

class LifterDetailsWindow : public QDialog {
  Q_OBJECT
 public:
  LifterDetailsWindow(AppContext& ctx, AngleDistanceHook angleDistance, QWidget* parent = nullptr);
  ~LifterDetailsWindow() override;
  // True once "Back (ok)" stored the specs.
  bool Stored() const { return stored_; }
  const CamTest& Working() const { return working_; }

  void BackOk();
  void LoadDefaults(FollowerBlock block);
  void Clear(FollowerBlock block);
  void FixStackUp(FollowerBlock block);
  void CopyFromOther(FollowerBlock to);
  void SetMatch(bool match);

 private:
  QWidget* BuildTab(FollowerBlock block);
  void Calculate(FollowerBlock block, int pair);
  void UpdateStates();
  void ShowStackUp(FollowerBlock block, double error, bool fixing);

  AppContext& ctx_;
  AngleDistanceHook angleDistance_;
  CamTest working_;
  InputScreen screen_;
  std::unique_ptr<InputScreenControls> controls_;
  QLabel* helpLine_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QCheckBox* match_ = nullptr;
  QLabel* matchNote_ = nullptr;
  QLabel* stackUp_[2] = {nullptr, nullptr};
  QLabel* view_[2] = {nullptr, nullptr};
  QWidget* exhaustFields_ = nullptr;
  bool stored_ = false;
};

// Paints one frame of the valve train.
class FollowerView : public QWidget {
  Q_OBJECT
 public:
  explicit FollowerView(QWidget* parent = nullptr);
  void SetFrame(FollowerFrame frame);
  void SetZoom(double zoom) {
    zoom_ = zoom;
    update();
  }
  double Zoom() const { return zoom_; }
  void SetLineWidth(int width) {
    lineWidth_ = width;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FollowerFrame frame_;
  double zoom_ = 1;
  int lineWidth_ = 1;
};

class VirtualFollowerWindow : public QDialog {
  Q_OBJECT
 public:
  VirtualFollowerWindow(AppContext& ctx, QWidget* parent = nullptr);
  void ShowLobe(int lobeIndex);
  void Step(int by);
  int Degree() const { return degree_; }
  const FollowerFrame& Frame() const { return frame_; }

 private:
  void ShowDegree();
  void ToggleContinuous();

  AppContext& ctx_;
  FollowerAnimation animation_;
  FollowerFrame frame_;
  FollowerView* view_ = nullptr;
  QListWidget* lobes_ = nullptr;
  QLabel* texts_[4] = {nullptr, nullptr, nullptr, nullptr};
  QLabel* problem_ = nullptr;
  QTimer* timer_ = nullptr;
  int degree_ = 0;
  int direction_ = 1;
  int intervalMs_ = 60;
};

// Opens the details screen; true when the specs were stored.
bool RunLifterDetails(QWidget* parent, AppContext& ctx, AngleDistanceHook angleDistance = {});
void RunVirtualFollower(QWidget* parent, AppContext& ctx);

}  // namespace lobrix::ui
