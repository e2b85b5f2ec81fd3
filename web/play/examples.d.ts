// The example descriptions, generated at build time from examples/*.json (examples.js).
export const examples: { file: string; text: string }[];
