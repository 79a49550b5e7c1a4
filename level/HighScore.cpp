/*
 * Turns a whole number of steps into a metre label; a marker without a text object is left alone.
 */
#include "level/HighScore.h"

#include "core/Constants.h"
#include "platform/render/WorldText.h"

std::string HighScore::MeterText(int stepNumber) {
  return std::to_string(stepNumber * Constants::LEVEL_END_STEP_METER_DISTANCE) + " m";
}

void HighScore::UpdateText(int stepNumber) {
  if (HighScoreText) HighScoreText->SetText(MeterText(stepNumber));
}
