import { fireEvent, render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { apiBaseUrl } from '../bridge/buildSettings';
import { AvatarImage } from './AvatarImage';

function image(container: HTMLElement) {
  return container.querySelector('img');
}

describe('AvatarImage', () => {
  it('loads a relative path from the customer API', () => {
    const { container } = render(<AvatarImage url="avatars/a.png" name="lena" />);
    expect(image(container)).toHaveAttribute('src', `${apiBaseUrl}/avatars/a.png`);
    expect(container).toHaveTextContent('L');
  });

  it('keeps the initial when the image breaks and tries again for a new address', () => {
    const { container, rerender } = render(
      <AvatarImage url="https://cdn.test/a.png" name="mika" />,
    );
    fireEvent.error(image(container)!);
    expect(image(container)).toBeNull();
    expect(container).toHaveTextContent('M');

    rerender(<AvatarImage url="https://cdn.test/b.png" name="mika" />);
    expect(image(container)).toHaveAttribute('src', 'https://cdn.test/b.png');

    rerender(<AvatarImage url="https://cdn.test/a.png" name="mika" />);
    expect(image(container)).toHaveAttribute('src', 'https://cdn.test/a.png');
  });

  it.each([
    ['', 'N'],
    ['  ', 'N'],
    ['ärger', 'Ä'],
  ])('shows %j as the letter %s without an image', (name, letter) => {
    const { container } = render(<AvatarImage url={null} name={name} />);
    expect(image(container)).toBeNull();
    expect(container).toHaveTextContent(letter);
  });
});
