/*
 * Ties the debug options to this behaviour's scene for as long as it lives, and starts the debug
 * console when the remote configuration asks for it.
 */
#include "tools/DebuggingManager.h"

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "tools/DebugConsole.h"
#include "tools/DebugOptions.h"

void DebuggingManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  if (DebugOptions* options = DebugOptions::CreateAtStartup()) options->SetScene(GetScene());
  const RemoteConfigManager* config = gameManager ? gameManager->RemoteConfigManager : nullptr;
  // Without a game manager or its configuration the console stays off.
  if (config && config->IsTovrinOn()) DebugConsole::Instance().Start();
}

void DebuggingManager::OnDestroy() {
  // The options must not reach into a scene that is going away.
  if (DebugOptions* options = DebugOptions::Current; options && options->GetScene() == GetScene())
    options->SetScene(nullptr);
}
