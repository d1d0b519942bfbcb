// The box: four side faces as one closed quad strip around z, and the two end faces as quads.
#include "Unit1.h"

#include <GL/gl.h>

void TForm1::DrawBox(float xExtent, float yExtent, float zExtent) {
    const float x = xExtent / 2, y = yExtent / 2, z = zExtent / 2;

    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    // Each pair is an edge parallel to z: faces x = -x, y = +y, x = +x, y = -y, back to the first edge.
    glBegin(GL_QUAD_STRIP);
    glVertex3f(-x, -y, -z);
    glVertex3f(-x, -y, z);
    glVertex3f(-x, y, -z);
    glVertex3f(-x, y, z);
    glVertex3f(x, y, -z);
    glVertex3f(x, y, z);
    glVertex3f(x, -y, -z);
    glVertex3f(x, -y, z);
    glVertex3f(-x, -y, -z);
    glVertex3f(-x, -y, z);
    glEnd();

    // Both ends list their corners in the same (x, y) order.
    glBegin(GL_QUADS);
    glVertex3f(-x, -y, z);
    glVertex3f(-x, y, z);
    glVertex3f(x, y, z);
    glVertex3f(x, -y, z);
    glVertex3f(-x, -y, -z);
    glVertex3f(-x, y, -z);
    glVertex3f(x, y, -z);
    glVertex3f(x, -y, -z);
    glEnd();
}
