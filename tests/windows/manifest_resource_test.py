#!/usr/bin/env python3
"""The executable carries the application manifest Windows reads when it starts the program (RT_MANIFEST
resource 1), and the manifest declares the program aware of each monitor's resolution: dpiAwareness lists
PerMonitorV2 first and PerMonitor after it (Windows 10 takes the first form it knows), and dpiAware says
"true/pm" (per monitor on Windows 8.1, aware of the system's resolution on Vista to 8).

    manifest_resource_test.py EXE
"""
import sys
import xml.etree.ElementTree as ElementTree

from pe_resources import fail, resources

RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID = 24, 1
ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}assembly"
SETTINGS = "{urn:schemas-microsoft-com:asm.v3}application/{urn:schemas-microsoft-com:asm.v3}windowsSettings"
DPI_AWARE = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware"
DPI_AWARENESS = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness"

manifests = resources(sys.argv[1]).get(RT_MANIFEST, {})
if list(manifests) != [CREATEPROCESS_MANIFEST_RESOURCE_ID]:
    fail(f"RT_MANIFEST resources {sorted(manifests)}, expected only {CREATEPROCESS_MANIFEST_RESOURCE_ID}")
try:
    root = ElementTree.fromstring(manifests[CREATEPROCESS_MANIFEST_RESOURCE_ID])
except ElementTree.ParseError as error:
    fail(f"the manifest is not well-formed XML: {error}")
if root.tag != ASSEMBLY or root.get("manifestVersion") != "1.0":
    fail(f"the manifest's root is {root.tag} version {root.get('manifestVersion')}, expected an assembly 1.0")
settings = root.findall(SETTINGS)
if len(settings) != 1:
    fail(f"{len(settings)} application/windowsSettings elements, expected 1")


def setting(tag):
    found = settings[0].findall(tag)
    if len(found) != 1:
        fail(f"{len(found)} {tag} elements, expected 1")
    return (found[0].text or "").strip()


awareness = [form.strip() for form in setting(DPI_AWARENESS).split(",")]
if awareness != ["PerMonitorV2", "PerMonitor"]:
    fail(f"dpiAwareness lists {awareness}, expected PerMonitorV2, then PerMonitor")
aware = setting(DPI_AWARE)
if aware.lower() != "true/pm":
    fail(f"dpiAware is \"{aware}\", expected \"true/pm\"")
print(f"manifest: dpiAwareness {', '.join(awareness)}; dpiAware {aware}")
