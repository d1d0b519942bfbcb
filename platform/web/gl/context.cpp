/*
 * Tracks the current context and builds a context's ES renderer on its first makeCurrent, not in
 * createContext, since that needs a current ES context.
 */
#include "context.h"

namespace fixedgl {

namespace {

Context *currentContext = nullptr;

}  // namespace

Context *createContext(ProcLoader load) {
    Context *context = new Context;
    context->load = load;
    return context;
}

void makeCurrent(Context *context) {
    currentContext = context;
    if (!context || context->madeCurrent) return;
    // Set first, so a failed create leaves es null without another try here.
    context->madeCurrent = true;
    context->es = Es2Renderer::create(context->load);
    if (context->es) context->es->getViewport(context->viewport);
}

void restoreContext(Context *context) {
    if (!context || !context->madeCurrent) return;
    // A fresh renderer assumes nothing about ES's state and sends everything again.
    context->es = Es2Renderer::create(context->load);
    if (context->es) context->es->setViewport(context->viewport);
}

void deleteContext(Context *context) {
    if (currentContext == context) currentContext = nullptr;
    delete context;
}

Context *current() { return currentContext; }

Context *currentOutsideBeginEnd() {
    return currentContext && !currentContext->insideBeginEnd ? currentContext : nullptr;
}

}  // namespace fixedgl
