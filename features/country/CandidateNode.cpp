/*
 * OnStart finds the button that OnShow binds to this node's handler and OnHide releases, so the
 * lookup has to come before the first showing.
 */
#include "features/country/CandidateNode.h"

#include "features/country/CountryParts.h"

namespace features::country {

void CandidateNode::OnStart() { mCandidateTypeBtn = parts::ButtonAt(transform(), "mCandidateTypeBtn"); }

void CandidateNode::OnShow(const core::BoxedValue&) {
    parts::Bind(mCandidateTypeBtn, std::static_pointer_cast<CandidateNode>(shared_from_this()),
                &CandidateNode::OnButtonClick_mCandidateTypeBtn);
}

void CandidateNode::OnHide() { parts::Unbind(mCandidateTypeBtn); }

}  // namespace features::country
