// The recording window's rules without the window: samples, keys and link
// events in; readouts, questions (through Dialogs) and the stored lobe out.
// The window feeds it from the event loop, lobrix-cli from a blocking loop.
#pragma once

#include <optional>
#include <string>

#include "acquisition/link_session.h"
#include "acquisition/recording_steps.h"
#include "analysis/lobe_analysis.h"
#include "base/dialogs.h"
#include "base/program_folder.h"
#include "model/cam_test.h"
#include "setup/preferences.h"

namespace lobrix {

inline constexpr const char* kSpringDataFile = "springdata.txt";
inline constexpr const char* kBlankLine = "\r\n\r\n";

// What recording keeps for the program run, beyond one window.
struct RecordingMemory {
  double rotationOffset = 0;
  bool unusualCenterlineShown = false;
  // A TDC procedure ran since the last lobe was stored.
  bool tdcJustFound = false;
};

struct RecordingContext {
  CamTest& test;
  const Preferences& prefs;
  AnalysisState& analysis;
  Dialogs& dialogs;
  const ProgramFolder& folder;
  RecordingMemory& memory;
};

enum class RecordKey { Record, Stop, SetTdc, Previous, Next };
enum class LobeMove { None, Previous, Next };
enum class TdcState { Idle = 0, WaitingFirst = 1, FirstPressed = 2, Between = 3, SecondPressed = 4, Found = 5 };

enum class RunOutcome {
  NotStored,  // refused; the lobe is as it was
  Stored,
  StoredRedo,  // stored, and the user will measure it again
};

class RecordingSession {
 public:
  explicit RecordingSession(RecordingContext ctx);

  // A sample from the link. True when the run has ended and FinishRun is due.
  bool OnSample(const LinkSample& sample, double now);
  void OnKey(RecordKey key, double now);
  // The box was reset (or a full handshake ran): the index is lost.
  void OnBoxReset() { boxReset_ = true; }
  // "Rezero Lift Sensor": the next sample reads 0 lift.
  void RezeroLift() { rezeroPending_ = true; }
  // Turns the run into the lobe, with every check and question.
  RunOutcome FinishRun(double now);
  // A run through TDC with the sensor has ended: FinishSensorRun is due.
  bool SensorFinishDue() const { return sensorDue_; }
  void FinishSensorRun();

  bool Recording() const { return recording_ || sensorRun_; }
  bool FinishDue() const { return finishDue_ || sensorDue_; }
  LobeMove Move() const { return move_; }
  TdcState Tdc() const { return tdc_; }
  // Shown "Backward" since the last call.
  bool TakeBackward();

  std::string Title() const;
  std::string LobeLabel() const;  // "Intake 1" / "Exhaust 1"
  bool LobeIsIntake() const;
  std::string LiftCaption() const;
  std::string LiftReadout() const;
  std::string RotationReadout() const;
  double Rotation() const { return rotation_; }
  const std::string& BottomLine() const { return bottomLine_; }
  std::string RecordItem() const;
  std::string TdcItem() const;
  bool ShowsTdcItem() const;
  const SampleRun& Run() const { return run_; }

  // The linear-sensor and encoder-mounting menus.
  void SetLinearDirection(LinearDirection d);
  void SetEncoderMount(EncoderMount m);

 private:
  void StartRun(double now);
  void EndRun(RunProgress progress);
  void TdcKey();
  void TakeStop(double raw);
  bool CheckBoxReset();
  bool PrepareRun(SampleRun& run);
  bool PlaceRun(SampleRun& run);
  void StoreLobe(const GeneratedPoints& points, const Gaps& gaps);
  RunOutcome ChecksAfterStoring();

  RecordingContext ctx_;
  double liftOffset_ = 0;
  bool rezeroPending_ = false;
  double lift_ = 0;
  double rotation_ = 0;
  double rawRotation_ = 0;
  double reference_ = 0;
  bool referenceSet_ = false;
  bool backward_ = false;
  int samplesSeen_ = 0;
  bool zeroCheckDone_ = false;
  bool boxReset_ = false;

  bool recording_ = false;
  bool finishDue_ = false;
  RunProgress endedBy_ = RunProgress::Going;
  double runStart_ = 0;
  double runEnd_ = 0;
  SampleRun run_;
  std::optional<NosePassCounter> noses_;
  std::string bottomLine_;
  LobeMove move_ = LobeMove::None;

  TdcState tdc_ = TdcState::Idle;
  double firstStop_ = 0;

  // The run through TDC of the sensor method.
  struct SensorTrack {
    double startRotation = 0, startLift = 0;
    double low = 0, high = 0;
    bool directionFixed = false;
    bool up = true;
    double returnLevel = 0;
    double fixedAt = 0;
  };
  void SensorKey();
  bool SensorSample();
  double DowelPinOffset();
  SensorTrack sensor_;
  bool sensorRun_ = false;
  bool sensorDue_ = false;
};

}  // namespace lobrix
