#!/usr/bin/python3
"""Checks the content schema with an independent validator (Debian's python3-jsonschema): the
schema is valid draft-07, the demo document passes it, and a document with a mistake the
schema states (a number written as a string) does not.

    validate_schema.py SCHEMA DOCUMENT
"""
import copy
import json
import sys

import jsonschema


def main(schema_path, document_path):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    with open(document_path, encoding="utf-8") as f:
        document = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    errors = [f"{'/'.join(map(str, e.absolute_path))}: {e.message}" for e in validator.iter_errors(document)]
    if errors:
        print(f"{document_path} does not pass the schema:", *errors, sep="\n  ")
        return 1
    broken = copy.deepcopy(document)
    broken["data_quilo"][0]["section"][0]["answer_x"] = "227"
    paths = ["/".join(map(str, e.absolute_path)) for e in validator.iter_errors(broken)]
    if "data_quilo/0/section/0/answer_x" not in paths:
        print("a number written as a string passes the schema:", paths)
        return 1
    print(f"{document_path} passes {schema_path}; a number written as a string does not")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
