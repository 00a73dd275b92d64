#include "sdk/core/SDKCore.h"

#include "sdk/core/Http2.h"
#include "sdk/core/UrlCodec.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/GlobalUtil.h"

namespace sdk {

void SDKCore::ORNResuest(Names::ServerName name, const std::string& path, Method method, SdkParams param,
                         RequestCallBack callBack, const std::optional<SdkHeaders>& header) {
    std::string url = Names::SharedInstance().GetServerUrl(name) + path;
    const auto& manager = V3SDKManager::Instance();
    const std::string clientId = manager.appInfo ? manager.appInfo->ClientId() : std::string();
    param["client_id"] = clientId;

    if (method == Method::Get || method == Method::Delete) {
        std::string query;
        for (const auto& [key, value] : param) {
            if (!query.empty()) query += '&';
            query += UrlCodec::Encode(key) + "=" + UrlCodec::Encode(value.value_or(std::string()));
        }
        url += "?" + query;
    } else {
        url += (url.find('?') == std::string::npos ? "?client_id=" : "&client_id=") + UrlCodec::Encode(clientId);
    }
    if (method == Method::TCP || method == Method::UDP) {
        if (callBack) callBack(false, "error : method not supported", std::nullopt);
        return;
    }
    auto request = Http2::CreateRequest(url, name, static_cast<HttpMethod>(method), std::move(callBack), param,
                                        std::nullopt, header);
    if (!request) return;
    if (method != Method::Get) {
        for (const auto& [key, value] : param) {
            if (key.empty()) continue;
            request->request.AddField(key, value.value_or(std::string()));
        }
    }
    if (header) {
        for (const auto& [key, value] : *header) request->request.SetHeader(key, value);
    }
    Http2::Send(request);
}

void SDKCore::ORNAccountRequest(Names::ServerName name, const std::string& path, Method method, SdkParams param,
                                RequestCallBack callBack, const std::optional<SdkHeaders>& header) {
    SdkHeaders headers = header.value_or(SdkHeaders());
    const std::string token = V3SDKManager::Instance().AccountToken();
    if (token.empty()) {
        if (callBack) callBack(false, "error : Authorization V3SDKManager.Instance.AccountToken is null!", std::nullopt);
        return;
    }
    headers[Authorization] = CreateJWTToken(token);
    ORNResuest(name, path, method, std::move(param), std::move(callBack), headers);
}

void SDKCore::ORNCharacterRequest(Names::ServerName name, const std::string& path, Method method, SdkParams param,
                                  RequestCallBack callBack, const std::optional<SdkHeaders>& header) {
    SdkHeaders headers = header.value_or(SdkHeaders());
    const std::string token = GlobalUtil::sCharacterJwtToken();
    if (token.empty()) {
        if (callBack) callBack(false, "error : Authorization GlobalUtil.sCharacterJwtToken is null! ", std::nullopt);
        return;
    }
    headers[Authorization] = CreateJWTToken(token);
    ORNResuest(name, path, method, std::move(param), std::move(callBack), headers);
}

}  // namespace sdk
