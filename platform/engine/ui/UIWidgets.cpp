#include "platform/engine/ui/UIWidgets.h"

#include "platform/engine/AssetLoaders.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasRenderer.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/SoftMask.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"

namespace engine {

void UIWidgets::RegisterAll(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Joystick>("Joystick");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Text>("Text");
    registry.Register<Image>("Image");
    registry.Register<RawImage>("RawImage");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<Slider>("Slider");
    registry.Register<InputField>("InputField");
    registry.Register<Dropdown>("Dropdown");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
    registry.Register<SoftMask>("SoftMask");
    registry.Register<CanvasRenderer>("CanvasRenderer");
    if (!AssetLoaders::Instance().Knows("material")) {
        AssetLoaders::Instance().Register(
            "material", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
                return Material::FromDescriptor(name, bytes);
            });
    }
}

void UIWidgets::RegisterAll() { RegisterAll(ComponentRegistry::Instance()); }

}  // namespace engine
