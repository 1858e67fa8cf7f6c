#include "framework/scene/FMaterialDescriptor.h"

#include "framework/scene/XmlLists.h"

void FMaterialDescriptor::serialize(FXmlSerializer& xml)
{
    // The section gives colours in 0..255: the light's as decimals, the rim's as whole numbers.
    serializeScaledList<float>(xml, "diffuseColor", diffuse, 255);
    serializeScaledList<float>(xml, "ambientColor", ambient, 255);
    serializeScaledList<float>(xml, "specularColor", specularColor, 255);
    xml.serialize("lightMulti", lightMulti);
    xml.serialize("specPower", specPower);
    xml.serialize("specStrength", specStrength);
    xml.serialize("top", top);
    xml.serialize("bottom", bottom);
    xml.serialize("drop", drop);
    xml.serialize("name", name);
    serializeScaledList<std::int32_t>(xml, "rimColor", rimColor, 255);
    xml.serialize("rimPower", rimPower);
    xml.serialize("rimGloss", rimGloss);
    xml.serialize("rimMA", rimMA);
    xml.serialize("rimMPower", rimMPower);
    xml.serialize("alpha", alpha);
    xml.serialize("beta", beta);
    xml.serialize("sigma", sigma);
}
