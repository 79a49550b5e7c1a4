/*
 * Holds raw banknote pointers until the end-of-frame flush; duplicates are kept out by the note's
 * own flag, not here.
 */
#include "machine/MoneyLabelWriter.h"

#include <algorithm>

#include "machine/MoneyObject.h"

MoneyLabelWriter::MoneyLabelWriter(engine::Scene& /*scene*/) { mQueued.reserve(1024); }

void MoneyLabelWriter::Queue(MoneyObject* note) { mQueued.push_back(note); }

// Without this, the flush would call a destroyed note.
void MoneyLabelWriter::Forget(MoneyObject* note) { std::erase(mQueued, note); }

void MoneyLabelWriter::OnPhase(engine::FramePhase phase) {
  if (phase != engine::FramePhase::EndOfFrame) return;
  for (MoneyObject* note : mQueued) note->FlushLabel();
  mQueued.clear();
}
