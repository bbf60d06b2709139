#!/usr/bin/env python3
"""Reads what sentrix-cli winget and detect wrote, for the shell test to check.

  packaging_facts.py manifest SCHEMA MANIFEST.yaml
      reads the YAML into JSON, validates it against the installer manifest
      schema SCHEMA (exit 1 with the reason when it does not validate) and
      prints its facts, one NAME=VALUE line each
  packaging_facts.py rules RULES.json
      prints each detection rule as TYPE|FIELD=VALUE|... on a line
"""
import json
import sys

import jsonschema
import yaml


def manifest_facts(schema_path, manifest_path):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    with open(manifest_path, encoding="utf-8") as f:
        manifest = yaml.safe_load(f)
    # The manifest as JSON, as the package manager's own validation reads it.
    manifest = json.loads(json.dumps(manifest))
    try:
        jsonschema.validate(manifest, schema)
    except jsonschema.ValidationError as e:
        print(f"does not validate: {e.message} at {list(e.absolute_path)}")
        return 1
    for name in ("PackageIdentifier", "PackageVersion", "InstallerType", "Scope",
                 "UpgradeBehavior", "ProductCode", "ManifestType", "ManifestVersion"):
        if name in manifest:
            print(f"{name}={manifest[name]}")
    for name in ("Protocols", "FileExtensions", "Commands"):
        for item in manifest.get(name) or []:
            print(f"{name}={item}")
    for name, value in (manifest.get("InstallerSwitches") or {}).items():
        print(f"InstallerSwitches.{name}={value}")
    for entry in manifest.get("AppsAndFeaturesEntries") or []:
        print("Entry=" + "|".join(str(entry.get(k, "")) for k in
                                  ("DisplayName", "Publisher", "DisplayVersion", "ProductCode",
                                   "UpgradeCode", "InstallerType")))
    metadata = manifest.get("InstallationMetadata") or {}
    if "DefaultInstallLocation" in metadata:
        print(f"DefaultInstallLocation={metadata['DefaultInstallLocation']}")
    for file in metadata.get("Files") or []:
        print("File=" + "|".join(str(file.get(k, "")) for k in
                                 ("RelativeFilePath", "FileSha256", "FileType")))
    for installer in manifest["Installers"]:
        for name in ("Architecture", "InstallerUrl", "InstallerSha256"):
            print(f"Installer.{name}={installer[name]}")
    return 0


def rule_facts(rules_path):
    with open(rules_path, encoding="utf-8") as f:
        rules = json.load(f)["rules"]
    for rule in rules:
        kind = rule["@odata.type"].rsplit(".", 1)[-1]
        fields = [f"{k}={v}" for k, v in sorted(rule.items()) if k != "@odata.type"]
        print("|".join([kind] + fields))
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "manifest":
        sys.exit(manifest_facts(sys.argv[2], sys.argv[3]))
    sys.exit(rule_facts(sys.argv[2]))
