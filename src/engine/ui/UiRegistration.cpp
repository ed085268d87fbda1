// The editor fields of every interface component, so that content files can declare panels. Kept in one
// place because several of them are private behind setters that clamp or re-place (the registration is a
// friend of those types).
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldSpaceFollower.h"

namespace Engine {

// Does its work in the constructor, so creating one object registers the types. Being a struct of
// its own lets the component classes name it as a friend, which the pointers to private members
// need.
struct UiRegistration {
    UiRegistration() {
        // The strings are the names content files use and are independent of the C++ members:
        // anchorMin_ can be renamed freely, but changing "anchorMin" breaks files that mention it.
        TypeRegistry::Component<RectTransform>("RectTransform")
            .Field("anchorMin", &RectTransform::anchorMin_)
            .Field("anchorMax", &RectTransform::anchorMax_)
            .Field("pivot", &RectTransform::pivot_)
            .Field("anchoredPosition", &RectTransform::anchoredPosition_)
            .Field("sizeDelta", &RectTransform::sizeDelta_);
        TypeRegistry::Component<Canvas>("Canvas")
            .Field("renderMode", &Canvas::renderMode)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("worldCamera", &Canvas::worldCamera);
        // alpha is bound as it stands, without a range. The draw list clamps it when it multiplies
        // the groups, so 1.5 draws like 1.
        TypeRegistry::Component<CanvasGroup>("CanvasGroup")
            .Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
        // No fields of its own to set, but it still has to be registered to be declared by name.
        TypeRegistry::Component<RectMask2D>("RectMask2D");

        // Graphic is registered as abstract to hold the fields that Image and TextLabel take over
        // through Inherits, so a field added here reaches both.
        TypeRegistry::Abstract<Graphic>("Graphic")
            .Field("color", &Graphic::color)
            .Field("raycastTarget", &Graphic::raycastTarget);
        TypeRegistry::Component<Image>("Image")
            .Inherits<Graphic>()
            .Field("sprite", &Image::sprite)
            .Field("type", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("fillAmount", &Image::fillAmount_)
            .Field("preserveAspect", &Image::preserveAspect);
        TypeRegistry::Component<TextLabel>("TextLabel")
            .Inherits<Graphic>()
            .Field("text", &TextLabel::text)
            .Field("fontSize", &TextLabel::fontSize)
            .Field("alignment", &TextLabel::alignment);

        TypeRegistry::Abstract<Selectable>("Selectable")
            .Field("interactable", &Selectable::interactable)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("normalColor", &Selectable::normalColor)
            .Field("pressedColor", &Selectable::pressedColor)
            .Field("disabledColor", &Selectable::disabledColor);
        // Adds nothing to the Selectable fields.
        TypeRegistry::Component<Button>("Button").Inherits<Selectable>();
        // isOn binds the private member, so setting it neither raises onValueChanged nor touches
        // the graphic. Toggle::OnEnable brings the graphic into line.
        TypeRegistry::Component<Toggle>("Toggle")
            .Inherits<Selectable>()
            .Field("isOn", &Toggle::isOn_)
            .Field("graphic", &Toggle::graphic);
        // Binding the members rather than the setters makes the order of the fields irrelevant.
        // Through SetValue, a value of 50 given before a maximum of 100 would be cut to the
        // default maximum of 1. Here it is kept, and Slider::OnEnable clamps it against the range
        // then in force.
        TypeRegistry::Component<Slider>("Slider")
            .Inherits<Selectable>()
            .Field("minValue", &Slider::minValue_)
            .Field("maxValue", &Slider::maxValue_)
            .Field("wholeNumbers", &Slider::wholeNumbers_)
            .Field("value", &Slider::value_)
            .Field("direction", &Slider::direction)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect);
        // Unlike Button, Toggle and Slider, it is registered without the Selectable fields.
        TypeRegistry::Component<ScrollRect>("ScrollRect")
            .Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical);
        TypeRegistry::Component<WorldSpaceFollower>("WorldSpaceFollower")
            .Field("target", &WorldSpaceFollower::target)
            .Field("worldOffset", &WorldSpaceFollower::worldOffset)
            .Field("screenOffset", &WorldSpaceFollower::screenOffset)
            .Field("camera", &WorldSpaceFollower::camera);
        RegisterLayoutGroups();
    }
};

namespace {
// Constructed during static initialisation, whose order across source files is not fixed, so the
// constructor must not depend on another file's globals being ready. Nothing refers to this object
// by name; it exists for its constructor.
const UiRegistration g_registration;
} // namespace

} // namespace Engine
