/*
 * Plays the user's part in an export. Messages, errors and questions are recorded, and a non-fatal
 * expectation checks that none arrives while the last busy change was on. Questions and frame
 * choices are answered from the front of their queues.
 */
#include "scripted_ui.h"

#include <gtest/gtest.h>

namespace tv::testing_support {

void ScriptedUi::ShowMessage(const std::string& text) {
  EXPECT_FALSE(Busy()) << "a message was shown under the hourglass: " << text;
  messages.push_back(text);
}

void ScriptedUi::ShowError(const std::string& text) {
  EXPECT_FALSE(Busy()) << "an error was shown under the hourglass: " << text;
  errors.push_back(text);
}

bool ScriptedUi::AskYesNo(const std::string& question) {
  EXPECT_FALSE(Busy()) << "a question was asked under the hourglass: " << question;
  questions.push_back(question);
  // With no scripted answer left, the answer is no.
  if (yes_no_answers.empty()) return false;
  const bool answer = yes_no_answers.front();
  yes_no_answers.pop_front();
  return answer;
}

FrameChoice ScriptedUi::AskForFrames(const std::vector<TimeFrame>& frames) {
  ++frame_questions;
  frames_shown = frames;
  // With no scripted answer left, the frame dialog is cancelled; this question is not checked
  // against the hourglass.
  if (frame_answers.empty()) return {FrameChoice::Kind::kCancelled, {}};
  FrameChoice answer = frame_answers.front();
  frame_answers.pop_front();
  return answer;
}

}  // namespace tv::testing_support
