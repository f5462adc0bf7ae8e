/*
 * Plays back scripted dialog answers for tests. Each Expect call appends an entry to a queue. Each
 * question, input, list pick or folder pick first records what was shown in the transcript. It
 * then takes the front entry through Next, which throws UnexpectedDialog when the queue is empty
 * or the entry's kind or text does not match. Messages are only recorded and never take an entry.
 */
#include "base/scripted_dialogs.h"

namespace lobrix {

void ScriptedDialogs::ExpectQuestion(std::string textPart, Answer answer) {
  // The reply fields a kind does not use stay nullopt; only the one read back by the matching
  // dialog matters.
  script_.push_back({"question", std::move(textPart), answer, std::nullopt, std::nullopt});
}
void ScriptedDialogs::ExpectInput(std::string promptPart, std::optional<std::string> reply) {
  script_.push_back({"input", std::move(promptPart), Answer::Ok, std::move(reply), std::nullopt});
}
void ScriptedDialogs::ExpectListPick(std::string promptPart, std::optional<int> reply) {
  script_.push_back({"list", std::move(promptPart), Answer::Ok, std::nullopt, reply});
}
void ScriptedDialogs::ExpectFolderPick(std::string promptPart, std::optional<std::string> reply) {
  script_.push_back({"folder", std::move(promptPart), Answer::Ok, std::move(reply), std::nullopt});
}

// Matching is strict in order, by kind and substring. If the script holds a question and then an
// input, an input shown first throws.
ScriptedDialogs::Expected ScriptedDialogs::Next(const std::string& kind, const std::string& text) {
  if (script_.empty()) throw UnexpectedDialog("unexpected " + kind + ": " + text);
  Expected e = script_.front();
  if (e.kind != kind || (!e.textPart.empty() && text.find(e.textPart) == std::string::npos))
    throw UnexpectedDialog("expected " + e.kind + " containing \"" + e.textPart + "\", got " + kind + ": " + text);
  // The entry is removed only after it matched, so a mismatch leaves it queued for AllAnswered to
  // report.
  script_.pop_front();
  return e;
}

void ScriptedDialogs::Message(const std::string& text, const std::string& title) {
  // Messages never consume a script entry, so they need no Expect call.
  transcript_.push_back({"message", title, text, QuestionIcon::Question});
}

Answer ScriptedDialogs::Question(const std::string& text, const std::string& title, QuestionButtons, Answer,
                                 QuestionIcon icon) {
  // The dialog is recorded before Next, so it is still in the transcript when Next throws.
  transcript_.push_back({"question", title, text, icon});
  return Next("question", text).answer;
}

std::optional<std::string> ScriptedDialogs::Input(const std::string& prompt, const std::string& title,
                                                  const std::string&) {
  transcript_.push_back({"input", title, prompt, QuestionIcon::Question});
  return Next("input", prompt).text;
}

std::optional<int> ScriptedDialogs::PickFromList(const std::string& prompt, const std::string& title,
                                                 const std::vector<std::string>&) {
  transcript_.push_back({"list", title, prompt, QuestionIcon::Question});
  return Next("list", prompt).index;
}

std::optional<std::string> ScriptedDialogs::PickFolder(const std::string& prompt, const std::string&) {
  transcript_.push_back({"folder", "", prompt, QuestionIcon::Question});
  return Next("folder", prompt).text;
}

std::vector<std::string> ScriptedDialogs::Messages() const {
  std::vector<std::string> out;
  for (const auto& s : transcript_)
    if (s.kind == "message") out.push_back(s.text);
  return out;
}

std::vector<std::string> ScriptedDialogs::MessageTitles() const {
  std::vector<std::string> out;
  for (const auto& s : transcript_)
    if (s.kind == "message") out.push_back(s.title);
  return out;
}

}  // namespace lobrix
