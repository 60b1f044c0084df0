/*
 * Records the scene being left and the one being opened in the shared AppDataConfig, then opens
 * the new one.
 */
#include "ui/LoadSceneController.h"

#include "state/AppDataConfig.h"
#include "ui/SceneHost.h"

namespace velmora {

namespace {
QString currentSceneName()
{
    const SceneHost* host = SceneHost::current();
    return host ? host->CurrentScene() : QString();
}
} // namespace

void LoadSceneController::LoadScene()
{
    AppDataConfig* config = AppDataConfig::Instance();
    config->PreviousScene = currentSceneName();
    config->ActualScene = loadScene;
    if (!loadScene.isEmpty())
        OpenScene(loadScene);
}

void LoadSceneController::BackScene()
{
    AppDataConfig* config = AppDataConfig::Instance();
    if (config->PreviousScene.isEmpty())
        return;
    // Copied first because the next line overwrites PreviousScene: going back from B to A opens A
    // and leaves B as the scene to go back to.
    const QString target = config->PreviousScene;
    config->PreviousScene = currentSceneName();
    config->ActualScene = target;
    OpenScene(target);
}

} // namespace velmora
