// SPDX-License-Identifier: MIT
#include "pages/page_model.h"

namespace corvid::pages {

// key is set before fire and aim, because both refresh the layer it holds. When RefreshAIMKey
// yields nothing, aim and dpi.AimDpiStep keep their earlier values.
void PageModel::Fill(session::Session& session, const model::DeviceMacroCatalog* macros) {
  const model::DataBuf& dataBuf = session.DataBuf();
  copies.RefreshFrom(dataBuf.Parameter());
  performance::FillDpiPage(dataBuf, dpi);
  performance::FillLightingPage(dataBuf, lighting);
  const model::CodeCaptionContext context = keys::CaptionContextOf(session, macros);
  key = keys::KeyPageStateOf(dataBuf, context);
  fire = keys::WithFireFieldLoad(fire, keys::RefreshFireKey(dataBuf, key.layer, context));
  if (const auto display = keys::RefreshAIMKey(dataBuf, key.layer, context)) {
    aim = display;
    dpi.AimDpiStep = display->aimNumber;
  }
}

void PageModel::ResetForNoDevice() {
  performance::ResetDpiPageForNoDevice(dpi);
  performance::ResetLightingPageForNoDevice(lighting);
}

// Only the DPI and lighting pages go back; the key, fire and aim state is not written here.
void PageModel::ToDataBuf(session::Session& session) const {
  performance::DpiPageToDataBuf(dpi, session.DataBuf());
  performance::LightingPageToDataBuf(lighting, session.DataBuf());
}

}  // namespace corvid::pages
