// Render state, view and frame. The look-at lives in the projection matrix, so the model-view matrix stays
// the identity between frames and light 0 is placed in unrotated scene coordinates.
#include "Unit1.h"

#include <GL/gl.h>
#include <GL/glu.h>

void TForm1::SetupRenderState(TObject *Sender) {
    glClearColor(0, 0, 0, 0);
    FormResize(Sender);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    const GLfloat lightPosition[] = {3, 3, 3, 1};
    const GLfloat spotDirection[] = {-1, -1, -3};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDirection);
}

// The viewport covers the window's outer size, frame included; the picture is not corrected for aspect.
void TForm1::FormResize(TObject *) {
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, 2, 12);
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
}

void TForm1::DrawScene() {
    if (!RC) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.6f, 0.7f, 0.9f);
    glPushMatrix();
    glRotatef(10, 0, 0, 1);
    glRotatef(25, 0, 1, 0);
    glRotatef(20, 1, 0, 0);
    DrawBox(5, 1.2f, 3.5f);
    glPopMatrix();
    SwapBuffers(DC);
}
