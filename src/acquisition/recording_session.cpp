/*
 * Drives one lobe's measurement from link samples. OnSample turns each sample into the lift and
 * rotation readouts, watches for backward turning and a reset box, and appends to the run while
 * recording or during a sensor TDC sweep. A run ends inside OnSample or by the Stop key, which
 * sets a due flag; FinishRun or FinishSensorRun then clears it, and every sample before that is
 * ignored. FinishRun converts, checks and places the run on the cam, then stores generated points
 * in the current lobe. A TDC found by two stops or by the sensor sweep becomes a rotation offset
 * in the shared memory and an encoder index of "0" in the test's specs.
 */
#include "acquisition/recording_session.h"

#include "analysis/virtual_follower.h"

#include <algorithm>
#include <cmath>

#include "acquisition/link_settings.h"
#include "analysis/derivatives.h"
#include "analysis/make_output.h"
#include "base/text.h"
#include "base/text_file.h"
#include "setup/cylinder_offsets.h"

namespace lobrix {
namespace {

const char* kDisplayLine =
    "Updating Display Only (not recording).  Press <F1> with lifter on base circle to start a test.";
const char* kRecordingLine =
    "Recording Data   Rotate over the entire lobe and base circle and at least to .050'' lift on the opening ramp "
    "again.";
const char* kNotEnough = "Not enough data recorded";
const char* kTooSlow = "Cam is turning too slowly.  Try again.";
const char* kFindTdcHint =
    "Start this process by clicking on OK, and then pressing the <F4> key when this message is gone.";

// fmod keeps the sign, so negative results are lifted into 0 to 360: -30 gives 330, and 725 gives
// 5.
double Mod360(double v) {
  double m = std::fmod(v, 360.0);
  return m < 0 ? m + 360 : m;
}

// An encoder index spec equal to kNoEncoderIndex after trimming means that no lobe has indexed the
// encoder yet.
bool IsSentinel(const std::string& index) { return Trim(index) == kNoEncoderIndex; }

}  // namespace

RecordingSession::RecordingSession(RecordingContext ctx) : ctx_(ctx), bottomLine_(kDisplayLine) {}

// ---- Readouts --------------------------------------------------------------

bool RecordingSession::LobeIsIntake() const { return IsIntakeName(ctx_.test.Current().name); }

std::string RecordingSession::LobeLabel() const {
  const LobeData& lobe = ctx_.test.Current();
  return std::string(LobeIsIntake() ? "Intake " : "Exhaust ") + LobeNumberText(lobe.name);
}

std::string RecordingSession::Title() const { return "Tervane Readings: " + LobeLabel(); }

std::string RecordingSession::LiftCaption() const { return ctx_.prefs.metric ? "Lift, mm" : "Lift, inches"; }

std::string RecordingSession::LiftReadout() const { return LiftText(lift_, ctx_.prefs.metric); }

// Only the readout wraps into 0 to 360; rotation_ keeps the full offset, which may be thousands of
// degrees.
std::string RecordingSession::RotationReadout() const { return FormatPattern(Mod360(rotation_), "####.00"); }

std::string RecordingSession::RecordItem() const { return recording_ ? "Stop Recording (F2)" : "Record (F1)"; }

bool RecordingSession::ShowsTdcItem() const { return IsKeyTdcMethod(TdcMethodOf(ctx_.test)); }

std::string RecordingSession::TdcItem() const {
  bool sensor = TdcMethodOf(ctx_.test) == TdcMethod::Sensor;
  // F5 is asked for while waiting for the first stop. F6, or a sweep through TDC for the sensor,
  // is asked for once the first stop is taken. Every other state offers Set TDC.
  switch (tdc_) {
    case TdcState::WaitingFirst: return sensor ? "Sensor Start (F5)" : "1st Stop (F5)";
    case TdcState::FirstPressed:
    case TdcState::Between: return sensor ? "Rotate thru TDC" : "2nd Stop (F6)";
    default: return "Set TDC (F4)";
  }
}

bool RecordingSession::TakeBackward() {
  // Reading the flag clears it, so each backward turn is reported once.
  bool b = backward_;
  backward_ = false;
  return b;
}

void RecordingSession::SetLinearDirection(LinearDirection d) {
  // The choice is kept in the same spec that ScalingOf reads for the sign of the lift per count.
  ctx_.test.SetSpec(kLinearDirection, TildeText(static_cast<int>(d)));
  ctx_.test.MarkChanged();
  ctx_.dialogs.Message(d == LinearDirection::Normal
                           ? "Linear sensor will now read positive lift when the probe is pushed into the encoder, "
                             "like when measuring a cam on the Cam Test Stand."
                           : "Linear sensor will now read positive lift when the probe is extended out of the "
                             "encoder, like when measuring a valve lift in the engine (valve being pushed down is "
                             "positive lift).");
}

void RecordingSession::SetEncoderMount(EncoderMount m) {
  ctx_.test.SetSpec(kEncoderPlace, TildeText(static_cast<int>(m)));
  ctx_.test.MarkChanged();
  const char* text =
      m == EncoderMount::Camshaft
          ? "Rotary Encoder is attached directly to cam; 1 rev of the encoder is 1 rev of the cam."
      : m == EncoderMount::Crankshaft
          ? "Rotary Encoder is attached directly to crankshaft; 2 revs of the encoder is 1 rev of the cam."
          : "Rotary Encoder is attached to some other rotating component, like a pulley or belt.  The program will "
            "determine how many revs of the encoder is 1 rev of the cam.";
  ctx_.dialogs.Message(text);
}

// ---- Samples -------------------------------------------------------------------

bool RecordingSession::OnSample(const LinkSample& sample, double now) {
  // Once a run has ended, samples change nothing and keep reporting true until FinishRun or
  // FinishSensorRun clears the due flag.
  if (finishDue_ || sensorDue_) return true;
  double sign = RotationNegated(ctx_.test) ? -1 : 1;
  rawRotation_ = sign * sample.degrees;
  // The readout is the remembered offset plus the raw angle, negated first when the test's
  // rotation runs the other way.
  rotation_ = ctx_.memory.rotationOffset + rawRotation_;
  // A pending rezero makes the next sample's lift read zero: a raw lift of 0.3 gives an offset of
  // -0.3.
  if (rezeroPending_) {
    liftOffset_ = -sample.lift;
    rezeroPending_ = false;
  }
  lift_ = liftOffset_ + sample.lift;
  if (!referenceSet_) {
    reference_ = rotation_;
    referenceSet_ = true;
  }
  // The reference moves only when rotation leaves a 5-degree window. With the reference at 100, a
  // reading of 94 flags a backward turn and becomes the reference, 103 changes nothing, and 106
  // moves the reference up.
  if (rotation_ < reference_ - 5) {
    backward_ = true;
    reference_ = rotation_;
  } else if (rotation_ > reference_ + 5) {
    reference_ = rotation_;
  }
  ++samplesSeen_;
  // The reset check runs once, at the sixth sample.
  if (samplesSeen_ >= 6 && !zeroCheckDone_) CheckBoxReset();

  // A TDC key only changes the state. The next sample after F5 takes the first stop and the next
  // sample after F6 takes the second, both as raw angles without the offset.
  if (tdc_ == TdcState::FirstPressed) {
    firstStop_ = rawRotation_;
    tdc_ = TdcState::Between;
  } else if (tdc_ == TdcState::SecondPressed) {
    TakeStop(rawRotation_);
  }

  // A sensor sweep takes every sample. Outside a sweep or a recording, samples only update the
  // readouts.
  if (sensorRun_) return SensorSample();
  if (!recording_) return false;
  run_.push_back({lift_, rotation_, now - runStart_, sample.raw.rawText});
  // For an encoder on some other component the nose tracker decides when the run has enough;
  // otherwise the run's own lifts and rotations decide.
  RunProgress p = EncoderMountOf(ctx_.test) == EncoderMount::OtherComponent
                      ? noses_->Add(lift_, static_cast<int>(run_.size()))
                      : CamRunProgress(run_);
  // Any result other than Going ends the run, including TooLong, which FinishRun later refuses.
  if (p == RunProgress::Going) return false;
  if (p == RunProgress::Enough && EncoderMountOf(ctx_.test) != EncoderMount::OtherComponent)
    bottomLine_ =
        "Recorded Enough Data  Rotate back to approximately " + FormatPattern(run_.front().rotation, "##0") + " Deg";
  runEnd_ = now;
  EndRun(p);
  return true;
}

bool RecordingSession::CheckBoxReset() {
  zeroCheckDone_ = true;
  const std::string& name = ctx_.test.Current().name;
  bool firstOfCylinder1 = StartsWith(name, "I") && name.find(" 1") != std::string::npos;
  // The first intake lobe of cylinder 1 is exempt, as the message names it as the lobe that sets
  // the indexing. Any other lobe whose lift and wrapped rotation are both exactly zero is taken as
  // a reset box.
  if (firstOfCylinder1 || lift_ != 0 || Mod360(rotation_) != 0) return false;
  std::string kind = LobeIsIntake() ? "Intake" : "Exhaust";
  ctx_.dialogs.Message(
      "It appears that the electronics have been 'Reset' because both the Lift and Rotation readings are exactly "
      "zero." +
      std::string(kBlankLine) + "You must measure the #1 Cylinder " + kind +
      " Lobe to establish correct Rotation Indexing for measurement of all other lobes on the camshaft.  Therefore, "
      "measure #1 Cyl " +
      kind + " before proceeding with the other lobes.");
  // boxReset_ makes StartRun question a User Finds TDC run, and it is cleared only when TDC is
  // found again.
  boxReset_ = true;
  return true;
}

void RecordingSession::EndRun(RunProgress progress) {
  // The samples stay in run_ until FinishRun moves them out.
  recording_ = false;
  finishDue_ = true;
  endedBy_ = progress;
}

// ---- Keys ----------------------------------------------------------------------

void RecordingSession::OnKey(RecordKey key, double now) {
  switch (key) {
    case RecordKey::Record:
      // Record is ignored while recording, or while an ended run still waits for FinishRun.
      if (!Recording() && !FinishDue()) StartRun(now);
      break;
    case RecordKey::Stop:
      // Stopping by hand counts as enough data.
      if (recording_) {
        runEnd_ = now;
        EndRun(RunProgress::Enough);
      }
      break;
    case RecordKey::SetTdc: TdcKey(); break;
    // The key only records the wanted move; nothing here changes the current lobe.
    case RecordKey::Previous: move_ = LobeMove::Previous; break;
    case RecordKey::Next: move_ = LobeMove::Next; break;
  }
}

void RecordingSession::StartRun(double now) {
  CamTest& test = ctx_.test;
  const TdcMethod method = TdcMethodOf(test);
  const std::string& index = test.Spec(kEncoderIndex);
  // Without a key-based TDC method the first lobe sets the encoder index, so no other lobe may be
  // recorded until that index exists.
  if (test.currentLobe != 0 && !IsKeyTdcMethod(method) && IsSentinel(index)) {
    const std::string& first = test.Lobe(0).name;
    ctx_.dialogs.Message("You must first measure Lobe " + first +
                         " to index the rotary encoder before measuring any other lobes." + kBlankLine +
                         "Try again, but this time measuring Lobe " + first + " .");
    return;
  }
  // User Finds TDC needs TDC found, no box reset since then, an index and a nonzero offset. If any
  // of these fails, only Yes goes on; No or Cancel points the user to F4 instead.
  if (method == TdcMethod::UserFindsTdc &&
      (tdc_ != TdcState::Found || boxReset_ || IsSentinel(index) || ctx_.memory.rotationOffset == 0)) {
    Answer a = ctx_.dialogs.Question(
        std::string("In 'Test/Cam Setup', you chose 'User Finds TDC' as the 'TDC Method', but it appears ") +
            (boxReset_ ? "the Quadrel II has been Reset and TDC has been lost." : "you have not yet found TDC.") +
            "  Do you want to continue measuring this lobe anyway?",
        "Continue Measuring Lobe Anyway?", QuestionButtons::YesNoCancel, Answer::No);
    if (a != Answer::Yes) {
      ctx_.dialogs.Message("Press <F4> or click on 'Find TDC <F4>' to start the process of you finding TDC.");
      return;
    }
  }
  run_.clear();
  // Each run of an encoder on another component gets a fresh nose tracker built with the unit
  // factor U.
  if (EncoderMountOf(test) == EncoderMount::OtherComponent) noses_.emplace(ctx_.prefs.U());
  recording_ = true;
  bottomLine_ = kRecordingLine;
  runStart_ = now;
}

void RecordingSession::TdcKey() {
  // TDC keys are ignored while a run or a sweep is going, and when the method does not use them.
  if (!ShowsTdcItem() || recording_ || sensorRun_) return;
  // The sensor method has its own two-press sequence until TDC is found.
  if (TdcMethodOf(ctx_.test) == TdcMethod::Sensor && tdc_ != TdcState::Found) {
    SensorKey();
    return;
  }
  switch (tdc_) {
    case TdcState::Idle:
      ctx_.dialogs.Message(
          std::string("After you click on OK to clear this message:") + kBlankLine +
          "Rotate the crank to the first piston stop, then press the <F5> Key." + kBlankLine +
          "If you will set the crank exactly on TDC, move it to TDC now and press the <F5> Key (after this message "
          "is gone).");
      // From Idle the next press moves to FirstPressed, and OnSample then takes the first stop and
      // moves on to Between.
      tdc_ = TdcState::WaitingFirst;
      break;
    case TdcState::WaitingFirst:
      tdc_ = TdcState::FirstPressed;
      ctx_.dialogs.Message(std::string("After you click on OK to clear this message:") + kBlankLine +
                           "Rotate the crank back the other way to the stop and then press the <F6> key." + kBlankLine +
                           "If you have set exactly TDC now, without moving the crank, press the <F6> key to "
                           "indicate you are done (after this message is gone).");
      break;
    // The second press only sets SecondPressed; the next sample completes TDC in TakeStop.
    case TdcState::Between: tdc_ = TdcState::SecondPressed; break;
    case TdcState::Found: {
      Answer a = ctx_.dialogs.Question(
          std::string("You have already 'Set TDC' (found TDC to correctly index the rotary encoder).  Are you sure "
                      "you want to do this again?") +
              kBlankLine +
              "If you do, you must remeasure any lobes you have already measured to keep the lobe separations "
              "correct.",
          "Redo 'Set TDC'?", QuestionButtons::YesNoCancel, Answer::No);
      if (a == Answer::Yes) {
        // A confirmed redo restarts from Idle and calls itself once, so the first instructions
        // show at once.
        tdc_ = TdcState::Idle;
        TdcKey();
      }
      break;
    }
    // A press while a stop still waits for its sample does nothing.
    default: break;
  }
}

void RecordingSession::TakeStop(double raw) {
  double tdc = TdcFromStops(firstStop_, raw);
  // The offset makes the computed TDC read 0. A TDC at raw 30 gives 3600 + 330 = 3930, and 3930 +
  // 30 wraps to 0; the 3600 keeps the offset positive without changing the wrapped readout.
  ctx_.memory.rotationOffset = 3600 + Mod360(-tdc);
  ctx_.memory.tdcJustFound = true;
  rotation_ = ctx_.memory.rotationOffset + raw;
  // PlaceRun demands an index of "0" from key-based methods before it places a lobe.
  ctx_.test.SetSpec(kEncoderIndex, "0");
  ctx_.test.MarkChanged();
  boxReset_ = false;
  tdc_ = TdcState::Found;
  ctx_.dialogs.Message("TDC measured successfully.");
}

// ---- TDC found by the sensor ------------------------------------------------------

void RecordingSession::SensorKey() {
  // The first press only gives instructions; the second press starts the sweep from the current
  // readings.
  if (tdc_ == TdcState::Idle) {
    ctx_.dialogs.Message(std::string("After you click on OK to clear this message:") + kBlankLine +
                         "Rotate the crank to a point where the sensor first starts to measure piston or cam "
                         "key/dowel pin motion, then press the <F5> Key.");
    tdc_ = TdcState::WaitingFirst;
    return;
  }
  // Presses in any other state are ignored.
  if (tdc_ != TdcState::WaitingFirst) return;
  sensor_ = SensorTrack{};
  sensor_.startRotation = rotation_;
  sensor_.startLift = sensor_.low = sensor_.high = lift_;
  tdc_ = TdcState::Between;
  ctx_.dialogs.Message(std::string("After you click on OK to clear this message:") + kBlankLine +
                       "Rotate the crank to move the piston through TDC (or cam dowel pin through max lift) and back "
                       "to the position approximately where you started now." +
                       kBlankLine +
                       "The program will Beep at you when you have rotated it enough, and show you that the Rotary "
                       "Encoder has been correctly Indexed to TDC.");
  run_.clear();
  sensorRun_ = true;
  bottomLine_ = "Recording Data   Rotate piston and/or cam through TDC until program beeps.";
}

// The run ends once the lift has come back past a level just beyond where
// it started, on the far side of the top.
bool RecordingSession::SensorSample() {
  SensorTrack& t = sensor_;
  // A repeat of the last reading adds nothing to the fit.
  if (!run_.empty() && run_.back().lift == lift_ && run_.back().rotation == rotation_) return false;
  run_.push_back({lift_, rotation_, 0, {}});
  t.low = std::min(t.low, lift_);
  t.high = std::max(t.high, lift_);
  const double u = ctx_.prefs.U();
  // The direction is fixed once the cam has turned more than 10 degrees and the lift has moved
  // more than 0.01. The sweep counts as upward when lift rose at least as far as it fell. With U
  // at 1 and a start of 0.200, an upward sweep ends below 0.215.
  if (!t.directionFixed) {
    bool moved = std::abs(lift_ - t.startLift) > 0.01 || t.high - t.low > 0.01;
    if (std::abs(rotation_ - t.startRotation) > 10 && moved) {
      t.directionFixed = true;
      t.up = t.high - t.startLift >= t.startLift - t.low;
      t.returnLevel = t.startLift + (t.up ? 0.015 : -0.015) * u;
      t.fixedAt = rotation_;
    }
  } else if (std::abs(rotation_ - t.fixedAt) > 6 && (t.up ? lift_ < t.returnLevel : lift_ > t.returnLevel)) {
    sensorRun_ = false;
    sensorDue_ = true;
    return true;
  }
  // A sweep that never comes back still stops at kMaxRunSamples.
  if (static_cast<int>(run_.size()) >= kMaxRunSamples) {
    sensorRun_ = false;
    sensorDue_ = true;
    return true;
  }
  return false;
}

void RecordingSession::FinishSensorRun() {
  sensorDue_ = false;
  bottomLine_ = kDisplayLine;
  SampleRun run = std::move(run_);
  run_.clear();
  // Five readings or fewer are too few for a fit, and TDC finding starts over from Idle.
  if (run.size() <= 5) {
    ctx_.dialogs.Message(
        "It appears that you turned the cam too quickly, as not enough readings were obtained for a quality TDC "
        "determination.  Try again.");
    tdc_ = TdcState::Idle;
    return;
  }
  std::vector<double> x, y;
  double lo = run.front().rotation, hi = lo;
  for (const auto& s : run) {
    x.push_back(s.rotation);
    y.push_back(s.lift);
    lo = std::min(lo, s.rotation);
    hi = std::max(hi, s.rotation);
  }
  ParabolaFit fit = FitParabola(x, y);
  const bool rose = run.back().rotation > run.front().rotation;
  // A straight run has no top: its TDC lies outside what was recorded.
  double t = fit.c == 0 ? hi + 1 : -fit.b / (2 * fit.c) + (rose ? -0.15 : 0.15);
  const double u = ctx_.prefs.U();
  // A standard error above 0.004 U, or a top outside the recorded angles, asks whether to redo.
  // Yes goes back to Idle; No uses this TDC anyway.
  if (fit.standardError > 0.004 * u || t < lo || t > hi) {
    std::string reason = fit.standardError > 0.002 * u
                             ? "std error = " + FormatPattern(fit.standardError, "##.00000") +
                                   " where it was expected to be less than " + FormatPattern(0.002 * u, "###.00000")
                             : "TDC location found was outside the range of data recorded";
    Answer a = ctx_.dialogs.Question(
        "The data does not look as smooth as expected for accurate TDC determination (" + reason +
            ").  Possible problems include:" + kBlankLine +
            "  Starting to record TDC data BEFORE the cam's dowel pin was starting to move the 'TDC Bridge'." +
            kBlankLine + "  The 'TDC Bridge' is twisted or bent." + kBlankLine +
            "  The 'TDC Bridge' is jumping or sticking on the dowel pin (movement is not smooth)." + kBlankLine +
            "Do you want to run this TDC Check again?",
        "Run TDC Check Again?", QuestionButtons::YesNo, Answer::Yes);
    if (a == Answer::Yes) {
      tdc_ = TdcState::Idle;
      return;
    }
  }
  // The offset grows by the angle that brings t to 0 mod 360, plus ten turns: t = 40 adds 320 +
  // 3600 = 3920. That amount is subtracted instead when the rotation sense spec is 1.
  double grow = Mod360(-t) + 3600;
  ctx_.memory.rotationOffset += ctx_.test.SpecNumber(kRotationSense) == 1 ? -grow : grow;
  ctx_.memory.tdcJustFound = true;
  ctx_.test.SetSpec(kEncoderIndex, "0");
  ctx_.test.MarkChanged();
  boxReset_ = false;
  tdc_ = TdcState::Found;
  // The user's dowel pin angle is added last, on top of the TDC shift.
  ctx_.memory.rotationOffset += DowelPinOffset();
}

// How far the measured top lies from TDC, as the user gives it.
double RecordingSession::DowelPinOffset() {
  const char* title = "Enter Degrees Offset from TDC";
  Answer exact = ctx_.dialogs.Question(
      std::string("TDC measured successfully.") + kBlankLine +
          "Was the maximum measurement the exact TDC point (like when measuring piston movement)?" + kBlankLine +
          "(Click on 'No' if you need to enter some degrees offset, like when you are measuring a dowel pin on a "
          "cam.)",
      "Maximum Measurement Occurs at TDC?", QuestionButtons::YesNo, Answer::Yes);
  // Yes means that the measured top is TDC itself, so no offset is needed.
  if (exact == Answer::Yes) return 0;
  auto useZero = [&] {
    return ctx_.dialogs.Question("Do you want to use '0' as the offset?", "Use 0 Offset?", QuestionButtons::YesNo,
                                 Answer::Yes) == Answer::Yes;
  };
  double offset = 0;
  for (;;) {
    auto typed = ctx_.dialogs.Input("How many CAM degrees from TDC is the maximum measurement?", title, "");
    // A cancelled or blank answer offers 0 as the offset; declining asks again.
    if (!typed || Trim(*typed).empty()) {
      if (useZero()) return 0;
      continue;
    }
    offset = ParseLeadingNumber(*typed);
    // Only 0 to 359 is accepted; anything else asks again.
    if (offset < 0 || offset > 359) {
      ctx_.dialogs.Message("Enter a number from 0 - 359.  Try again.");
      continue;
    }
    break;
  }
  for (;;) {
    auto way = ctx_.dialogs.Input(
        std::string("If this 'dowel pin' CW or CCW from TDC?") + kBlankLine + "Enter CW or CCW.", title, "CW");
    if (!way || Trim(*way).empty()) {
      if (useZero()) return 0;
      continue;
    }
    // CW makes the offset negative and any other answer keeps it positive, so 20 with CW gives
    // -20.
    return ToUpperAscii(Trim(*way)) == "CW" ? -offset : offset;
  }
}

// ---- After a run -----------------------------------------------------------------

RunOutcome RecordingSession::FinishRun(double) {
  finishDue_ = false;
  bottomLine_ = kDisplayLine;
  SampleRun run = std::move(run_);
  run_.clear();
  // An empty run is dropped without a message.
  if (run.empty()) return RunOutcome::NotStored;
  SpaceTimesEvenly(run, runEnd_ - runStart_);
  // The samples as read, for looking into a doubtful run; best-effort: the
  // run itself does not depend on this copy.
  (void)WriteFileAtomic(ctx_.folder.Path(kSpringDataFile), SpringDataText(run, ctx_.prefs.metric));
  // The samples were written out above even for a run that ran too long; only then is that run
  // refused.
  if (endedBy_ == RunProgress::TooLong) {
    ctx_.dialogs.Message(kNotEnough);
    return RunOutcome::NotStored;
  }
  // A refused run leaves the lobe's points as they were; only StoreLobe writes them.
  if (!PrepareRun(run) || !PlaceRun(run)) return RunOutcome::NotStored;
  Gaps gaps = MeasureGaps(run, ZeroLifts(run).highest);
  GeneratedPoints points = GeneratePoints(run, KindOfLobe(ctx_.test.Current()));
  if (points.tooSlow) {
    ctx_.dialogs.Message(kTooSlow);
    return RunOutcome::NotStored;
  }
  if (points.points.empty()) {
    ctx_.dialogs.Message(kNotEnough);
    return RunOutcome::NotStored;
  }
  StoreLobe(points, gaps);
  return ChecksAfterStoring();
}

// The encoder conversion, the lift zero and the checks that may refuse the run.
bool RecordingSession::PrepareRun(SampleRun& run) {
  if (EncoderMountOf(ctx_.test) == EncoderMount::OtherComponent) {
    // The rotation from the first nose to the last sample is scaled to 300 degrees, so a span of
    // 600 halves every angle. Without a nose, or with a zero span, the angles stay as read.
    int nose = noses_ ? noses_->FirstNose() : -1;
    if (nose >= 0) {
      double span = run.back().rotation - run[static_cast<size_t>(nose)].rotation;
      if (span != 0)
        for (auto& s : run) s.rotation *= 300.0 / span;
    }
    ConversionResult c = FindDegreesConversion(run);
    // Insufficient lift only warns, and the run goes on as if the encoder sat on the cam.
    if (c == ConversionResult::InsufficientLift)
      ctx_.dialogs.Message(
          "Insufficient Lift found on second rotation of cam.  Data will assume encoder is attached to Cam.");
    if (c == ConversionResult::TooSlow) {
      ctx_.dialogs.Message(kTooSlow);
      return false;
    }
    if (c == ConversionResult::CrossingMissing) {
      ctx_.dialogs.Message(kNotEnough);
      return false;
    }
  }
  // A run that counted down holds the same lobe read from its other end.
  if (run.back().rotation < run.front().rotation) std::reverse(run.begin(), run.end());

  LiftRange range = ZeroLifts(run);
  // A start off the base circle with a reversed sensor suggests a wrong direction setting: No
  // resets it to Normal and refuses the run. Otherwise the user may keep or drop the run.
  if (StartsOffBaseCircle(run, range)) {
    if (LinearDirectionOf(ctx_.test) == LinearDirection::Reversed) {
      Answer a = ctx_.dialogs.Question(
          "This measurement looks unusual.  You have selected the Option that the Linear Encoder records lift as "
          "it's pointer is extended.  This is typically used when you are measuring valve lift in the engine.  Are "
          "you sure this is how your Linear Encoder is suppose to be set up?",
          "Linear Encoder is Correct?", QuestionButtons::YesNo, Answer::Yes);
      if (a == Answer::No) {
        ctx_.test.SetSpec(kLinearDirection, TildeText(static_cast<int>(LinearDirection::Normal)));
        ctx_.test.MarkChanged();
        ctx_.dialogs.Message(
            std::string("The program has now set the Linear Encoder Option to its normal, default setting, where "
                        "lift is measured as the pointer is retracted.") +
            kBlankLine + "Try this measurement again with the Linear Encoder Option set to its normal condition.");
        return false;
      }
    } else {
      Answer a = ctx_.dialogs.Question(
          std::string("This measurement was not started well centered on base circle (or the current Linear "
                      "Encoder Option of ") +
              (LinearDirectionOf(ctx_.test) == LinearDirection::Reversed ? "EXTENSION" : "RETRACTION") +
              " for tappet LIFT is wrong) and may result in poor accuracy." + kBlankLine +
              "We strongly suggest you do not keep these measurements." + kBlankLine +
              "Do you want to keep this measurement anyway?",
          "Keep Measurements Anyway?", QuestionButtons::YesNo, Answer::Yes);
      if (a == Answer::No) return false;
    }
  }
  // Less than 0.01 of lift, in the test's mm or inches, refuses the run.
  if (range.highest < 0.01) {
    ctx_.dialogs.Message(
        "Less than 0.01 lift recorded.  This data is not usable and you must measure this lobe again.");
    return false;
  }
  Gaps gaps = MeasureGaps(run, range.highest);
  // The gap warning is shown only while that preference item is 0.
  if (ctx_.prefs.Item(Preferences::WarnTooFast) == 0 && GapsTooLarge(gaps, range.highest)) {
    Answer a = ctx_.dialogs.Question(
        std::string("When on the cam lobe, this measurement was done quite quickly and has some gaps in the "
                    "measurements.  For quick checking, these gaps are typically not critical.  For detailed "
                    "analysis, you may want to run this cycle again and more slowly on the lobe itself.  (Note: This "
                    "message can be turned Off in the Preferences section.)") +
            kBlankLine + "Do you want to keep this measurement anyway?",
        "Keep Measurements?", QuestionButtons::YesNo, Answer::Yes);
    if (a == Answer::No) return false;
  }
  return true;
}

// Moves the run to its place on the cam: by the timing value for the first
// lobe, by the index and the cylinder's offset for the others.
bool RecordingSession::PlaceRun(SampleRun& run) {
  CamTest& test = ctx_.test;
  const TdcMethod method = TdcMethodOf(test);
  const LobeKind kind = KindOfLobe(test.Current());
  const std::string indexText = test.Spec(kEncoderIndex);
  const bool noIndex = IsSentinel(indexText);
  double index = 0;
  if (IsKeyTdcMethod(method)) {
    // Key-based methods need an index of exactly "0", as TakeStop and FinishSensorRun write it.
    // The sentinel means TDC was never found; any other value means it was lost.
    if (Trim(indexText) != "0") {
      ctx_.dialogs.Message(std::string(noIndex ? "You must first find TDC before measuring a lobe.  "
                                               : "It appears that you have lost your TDC Index, and must measure it "
                                                 "again.  ") +
                           kFindTdcHint);
      return false;
    }
  } else if (method == TdcMethod::EncoderZero) {
    // With the encoder's own zero, the index used stays 0, and the first lobe only records it.
    if (test.currentLobe == 0) test.SetSpec(kEncoderIndex, "0");
  } else if (noIndex || test.currentLobe == 0) {
    auto placed = FirstLobeIndex(run, method, kind, test.SpecNumber(kCamTiming), ctx_.prefs.U(), false);
    if (!placed) {
      ctx_.dialogs.Message(kNotEnough);
      return false;
    }
    index = *placed;
    test.SetSpec(kEncoderIndex, FormatPattern(index, "0.0000"));
  } else {
    index = ParseLeadingNumber(indexText);
  }
  double offset = 0;
  int cylinder = CylinderOfName(test.Current().name);
  OffsetResult offsets = CylinderOffsets(test);
  // A cylinder outside the offset table, or a failed offset calculation, leaves the offset at 0.
  if (offsets.Ok() && cylinder >= 1 && cylinder <= static_cast<int>(offsets.offsets.size())) {
    const CylinderOffset& c = offsets.offsets[static_cast<size_t>(cylinder - 1)];
    offset = kind == LobeKind::Intake ? c.intake : c.exhaust;
  }
  for (auto& s : run) s.rotation += index + offset;

  // Without a timing value the half turn of the cam is decided by where the
  // nose of the first lobe lies.
  bool timingPlaced = !IsKeyTdcMethod(method) && method != TdcMethod::EncoderZero;
  // Only the first placement after TDC is found, or any placement before an index exists, decides
  // the half turn. Flipping also moves the remembered offset so that later readouts agree. A nose
  // at 300 against a usual nose at 110 is 170 degrees away, so 180 is added.
  if (!timingPlaced && (ctx_.memory.tdcJustFound || noIndex)) {
    LiftRange r = ZeroLifts(run);
    double nose = Mod360(run[static_cast<size_t>(r.nose)].rotation);
    double away = std::abs(nose - UsualNose(kind));
    if (std::min(away, 360 - away) > 90) {
      for (auto& s : run) s.rotation += 180;
      ctx_.memory.rotationOffset += 180;
    }
    // Cleared so that later lobes keep the half turn chosen here.
    ctx_.memory.tdcJustFound = false;
  }
  return true;
}

void RecordingSession::StoreLobe(const GeneratedPoints& points, const Gaps& gaps) {
  CamTest& test = ctx_.test;
  LobeData& lobe = test.Current();
  // Points are 1-based: slot 0 holds a blank point and the generated points follow it.
  lobe.points.assign(1, LobePoint{});
  lobe.SetPointCount(static_cast<int>(points.points.size()));
  for (size_t i = 0; i < points.points.size(); ++i) lobe.Point(static_cast<int>(i + 1)) = points.points[i];
  test.SetSpec(kRecordedPoints, MessageNumber(static_cast<double>(lobe.pointCount)));
  SetDataType(test, DataType::Electronics);
  SetDegreeStep(test, kUserEnteredStep);
  test.SetSpec(kSmoothing, "0");
  double top = 0;
  // The highest lift is read back from the points' text.
  for (const auto& p : points.points) top = std::max(top, ParseLeadingNumber(p.lift));
  FindFirstLastPointGraphMarkers(top, lobe, ctx_.dialogs);
  lobe.summary[LobeSummary::Comments] = GapComment(gaps, points, lobe.summary[LobeSummary::DriftError]);
  if (test.SpecNumber(kFollowerType) > 1) KeepMeasuredCopy(test, test.currentLobe, LiftUnitOf(ctx_.prefs.metric));
  AnalysisContext actx{test, ctx_.prefs, ctx_.analysis, ctx_.dialogs};
  MakeOutput(actx, LobeIsIntake() ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary, "Lobe Summary",
             test.currentLobe);
  test.MarkChanged();
}

RunOutcome RecordingSession::ChecksAfterStoring() {
  CamTest& test = ctx_.test;
  LobeData& lobe = test.Current();
  const LobeKind kind = KindOfLobe(lobe);
  RunOutcome outcome = RunOutcome::Stored;
  auto limit = CylinderDifferenceLimit(ctx_.prefs.Item(Preferences::CylinderDifference));
  // Intake lobes compare with lobe 0 and exhaust lobes with lobe 1; the reference lobe itself is
  // not compared.
  int reference = kind == LobeKind::Intake ? 0 : 1;
  if (limit && test.currentLobe != reference) {
    // A Yes to redo still keeps the stored lobe but returns StoredRedo.
    auto items = DifferingItems(lobe.summary, test.Lobe(reference).summary, *limit);
    if (!items.empty() && ctx_.dialogs.Question(DifferenceQuestion(items, *limit), "Redo This Lobe?",
                                                QuestionButtons::YesNo, Answer::Yes) == Answer::Yes)
      outcome = RunOutcome::StoredRedo;
  }
  double centerline = ParseLeadingNumber(lobe.summary[LobeSummary::CenterLine]);
  // The unusual-centerline warning is given only while the memory's shown flag is unset, so it
  // appears once rather than once per lobe.
  if ((centerline < 80 || centerline > 135) && !ctx_.memory.unusualCenterlineShown) {
    ctx_.memory.unusualCenterlineShown = true;
    std::string text = "A very unusual centerline of " + MessageNumber(centerline) +
                       "  was obtained, indicating an error.  Things to check include:" + kBlankLine +
                       " - You are rotating the cam the correct direction.  (This should be the same direction as "
                       "in the running engine.)\r\n - You have the encoder on the correct end of the cam (as "
                       "pictured).\r\n - The Cam Layout specs accurately match this cam, like Firing Order, Lobe "
                       "Layout, Lifter Bore Angles, etc.";
    if (BoxTypeOf(test.specs) == BoxType::CamProPlus)
      text +=
          "\r\n - Be sure you have flipped the CW/CCW switch on the Cam Pro Plus box to the correct direction, "
          "so the program does not Beep at you when you rotate the cam in its normal rotation.";
    ctx_.dialogs.Message(text + kBlankLine +
                         "Even if very unusual centerlines are measured on more lobes, this message is given only "
                         "once while testing a particular camshaft.");
  }
  int li = test.currentLobe;
  // High-acceleration flags are only looked up for lobes below kAnalysisLobes. The comment is
  // added whether or not the question is shown.
  if (li >= 0 && li < kAnalysisLobes && ctx_.analysis.highAccels[static_cast<size_t>(li)]) {
    lobe.summary[LobeSummary::Comments] += "  High Accels";
    if (ctx_.prefs.Item(Preferences::WarnHighAccels) == 0 &&
        ctx_.dialogs.Question(std::string("Some acceleration rates look quite high, indicating possibly bad data.  "
                                          "(Note: This message can be turned Off in the Preferences section.)") +
                                  kBlankLine + "Do you want to redo measuring this lobe?",
                              "Redo This Lobe?", QuestionButtons::YesNo, Answer::Yes) == Answer::Yes)
      outcome = RunOutcome::StoredRedo;
  }
  // Auto advance moves on only after a plain Stored result, and never past the last lobe.
  if (outcome == RunOutcome::Stored && ctx_.prefs.Item(Preferences::AutoAdvance) == 1 &&
      test.currentLobe + 1 < test.lobeCount)
    move_ = LobeMove::Next;
  return outcome;
}

}  // namespace lobrix
