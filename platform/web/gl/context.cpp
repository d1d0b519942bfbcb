#include "context.h"

namespace fixedgl {

namespace {

Context *current = nullptr;

}  // namespace

Context *CreateContext(ProcLoader load) {
    Context *context = new Context;
    context->load = load;
    return context;
}

void MakeCurrent(Context *context) {
    current = context;
    if (!context || context->madeCurrent) return;
    context->madeCurrent = true;
    context->es = Es2Renderer::Create(context->load);
    if (context->es) context->es->GetViewport(context->viewport);
}

void DeleteContext(Context *context) {
    if (current == context) current = nullptr;
    delete context;
}

Context *Current() { return current; }

Context *CurrentOutsideBeginEnd() { return current && !current->insideBeginEnd ? current : nullptr; }

}  // namespace fixedgl
